#!/usr/bin/python3
"""Reference values of the C math library functions that the core library and its tests call, as
glibc on Linux x86-64 computes them, for tests/platform/libm_test.cpp: the Linux builds run glibc
itself, the Windows cross-builds the library built from glibc's sources (platform/windows/libm),
and both must give these bits and this errno. expl, logl, log1pl and powl are glibc's x87
assembly, whose last bit is the processor's: their values here are this machine's, which other
processors match only to a double's precision (tests/platform/libm_table.h says how the test
deals with them).

glibc picks some functions' code by the processor (forms with fused multiply-adds for processors
with FMA and AVX2); so every value is computed twice, by glibc as it runs on this machine, which
must have both, and with those forms masked (GLIBC_TUNABLES=glibc.cpu.hwcaps=-AVX2,-FMA).

Writes libm_reference.inc:
  - rows: arguments and results (raw bits) with errno, for the cases the Windows builds once got
    wrong, each function's special arguments (zeros, infinities, NaN and ones for all, poles and
    the edges of overflow for each) and a random sample; the second result column only where the
    masked forms differ;
  - digests: for each function a hash of the results and errno over a larger random sample that
    the test draws itself with the same generator (below, and in tests/platform/libm_table.h).

Run with Debian's /usr/bin/python3 on an x86-64 machine with FMA and AVX2:

    /usr/bin/python3 tools/refgen/libm_reference.py
"""
import ctypes
import json
import math
import os
import struct
import subprocess
import sys

here = os.path.dirname(os.path.abspath(__file__))
MASK = (1 << 64) - 1
BASELINE_TUNABLES = "glibc.cpu.hwcaps=-AVX2,-FMA"
ROW_SAMPLE = 24        # random rows per function
DIGEST_SAMPLE = 20000  # random arguments per function in the digests

INF = float("inf")
NAN = float("nan")
DBL_MAX = 1.7976931348623157e308
DBL_MIN = 2.2250738585072014e-308
DENORM = 5e-324

# The functions, in the order of the test's table (libm_table.h): name, kind, argument range
# [lo, hi] and binary exponent range [emin, emax] of the random arguments, special arguments.
# Kinds: d1 double(double), d2 double(double, double), di double(double, int), id int(double),
# sc sincos, c1 complex(complex), c2 cpow, cd double(complex), l1 long double(long double),
# l2 powl, lsc sincosl, f1 float(float).
R = (-1e300, 1e300, -1074, 1023)
FUNCTIONS = [
    ("sin", "d1", (-1e6, 1e6, -30, 80), [math.pi / 2, 5.0000000000257037e21, 1e22, 1e300, -1e300]),
    ("cos", "d1", (-1e6, 1e6, -30, 80), [math.pi / 2, 5.0000000000257037e21, 1e22, 1e300]),
    ("tan", "d1", (-1e6, 1e6, -30, 80), [math.pi / 2, math.pi / 4, 1e22]),
    ("asin", "d1", (-1.1, 1.1, -60, 0), [1.0000000000000002, -1.0000000000000002, 2.0]),
    ("acos", "d1", (-1.1, 1.1, -60, 0), [1.0000000000000002, 2.0, -2.0]),
    ("atan", "d1", (-1e10, 1e10, -60, 60), [1e300]),
    ("atan2", "d2", (-1e3, 1e3, -60, 60), [(0.0, -0.0), (-0.0, -0.0), (1.0, 0.0), (INF, -INF),
                                           (1e-300, 1e300), (NAN, 0.0)]),
    ("exp", "d1", (-760, 760, -40, 9), [709.78, 709.79, -745.13, -745.14, 710.0, -746.0]),
    ("exp2", "d1", (-1100, 1100, -40, 10), [1024.0, 1023.9999999999999, -1074.0, -1075.0,
                                            -1076.0, 1.5]),
    ("expm1", "d1", (-50, 720, -60, 9), [709.78, 709.79, 710.0, -40.0]),
    ("log", "d1", R, [-1.0, 1.0]),
    ("log2", "d1", R, [-1.0, 8.0]),
    ("log10", "d1", R, [-1.0, 1000.0]),
    ("log1p", "d1", (-1.5, 1e300, -60, 1023), [-1.5, -0.9999999999999999, 1e-300]),
    ("pow", "d2", (-100, 100, -20, 7), [(0.0, -1.0), (-0.0, -1.0), (-0.0, -2.0), (-8.0, 1 / 3),
                                        (10.0, 400.0), (-10.0, 401.0), (0.5, 2000.0),
                                        (2.0, 1e-320), (1.0, NAN), (NAN, 0.0)]),
    ("sinh", "d1", (-720, 720, -40, 9), [710.475, 710.476, -711.0, 711.0]),
    ("cosh", "d1", (-720, 720, -40, 9), [710.475, 710.476, 711.0, -711.0]),
    ("tanh", "d1", (-30, 30, -60, 5), [1000.0]),
    ("asinh", "d1", R, [1e300]),
    ("acosh", "d1", (0.5, 1e300, -2, 1023), [0.5, 1e300]),
    ("atanh", "d1", (-1.1, 1.1, -60, 0), [1.5, -1.5, 0.5]),
    ("cbrt", "d1", R, [-27.0]),
    ("hypot", "d2", (-1e308, 1e308, -1074, 1023), [(1.3e308, 1.3e308), (INF, NAN), (NAN, INF),
                                                   (3.0, 4.0), (DENORM, DENORM)]),
    ("erf", "d1", (-7, 7, -60, 3), [6.0, -6.0]),
    ("erfc", "d1", (-7, 30, -60, 5), [26.0, 27.3, 28.0, -6.0]),
    ("tgamma", "d1", (-180, 180, -60, 8), [-1.0, -2.0, -0.5, 171.6, 171.7, 172.0, -184.5,
                                           -1e300, 1e-308]),
    ("lgamma", "d1", (-200, 1e300, -60, 1023), [-1.0, -2.0, 2.0 ** 52, -2.5, 1e306, 2.6e305]),
    ("sqrt", "d1", R, [-1e-300, 2.0]),
    ("fmod", "d2", (-1e10, 1e10, -30, 34), [(1.0, 0.0), (INF, 1.0), (5.5, 2.0), (-5.5, 2.0)]),
    ("fmax", "d2", (-10, 10, -4, 3), [(0.0, -0.0), (-0.0, 0.0), (NAN, 1.0), (1.0, NAN)]),
    ("fmin", "d2", (-10, 10, -4, 3), [(0.0, -0.0), (-0.0, 0.0), (NAN, 1.0), (1.0, NAN)]),
    ("floor", "d1", (-1e20, 1e20, -20, 70), [-0.5, 0.5]),
    ("round", "d1", (-1e20, 1e20, -20, 70), [-0.5, 0.5, 2.5]),
    ("ldexp", "di", (-1e6, 1e6, -1074, 1023), [(1.0, 1024), (1.0, -1075), (1.0, -1074),
                                                (DBL_MAX, 1), (0.0, 5000)]),
    ("ilogb", "id", R, [0.0]),
    ("sincos", "sc", (-1e6, 1e6, -30, 80), [math.pi / 2, 5.0000000000257037e21]),
    ("csqrt", "c1", (-1e300, 1e300, -1074, 1023), [(-4.0, 0.0), (-4.0, -0.0), (INF, NAN)]),
    ("cexp", "c1", (-800, 800, -40, 9), [(710.0, 0.0), (710.0, 1.0), (-800.0, 1e300), (INF, 0.0)]),
    ("clog", "c1", (-1e300, 1e300, -1074, 1023), [(0.0, 0.0), (-0.0, 0.0), (1.0, 1e-300)]),
    ("ccos", "c1", (-800, 800, -40, 9), [(0.0, 711.0), (1e300, 1.0)]),
    ("csin", "c1", (-800, 800, -40, 9), [(0.0, 711.0), (5.0000000000257037e21, 0.0)]),
    ("ctan", "c1", (-800, 800, -40, 9), [(math.pi / 2, 0.0), (1.0, 400.0)]),
    ("cacos", "c1", (-1e10, 1e10, -60, 33), [(2.0, 0.0), (1.0, 1e-300)]),
    ("casin", "c1", (-1e10, 1e10, -60, 33), [(2.0, 0.0), (1.0, 1e-300)]),
    ("catan", "c1", (-1e10, 1e10, -60, 33), [(0.0, 1.0), (0.0, -1.0), (1e-300, 1.0)]),
    ("ccosh", "c1", (-800, 800, -40, 9), [(711.0, 0.0), (711.0, 1.0)]),
    ("csinh", "c1", (-800, 800, -40, 9), [(711.0, 0.0), (-711.0, 1.0)]),
    ("ctanh", "c1", (-800, 800, -40, 9), [(0.0, math.pi / 2), (400.0, 1.0)]),
    ("cacosh", "c1", (-1e10, 1e10, -60, 33), [(-2.0, 0.0), (1.0, -1e-300)]),
    ("casinh", "c1", (-1e10, 1e10, -60, 33), [(0.0, 2.0), (1e-300, 1.0)]),
    ("catanh", "c1", (-1e10, 1e10, -60, 33), [(1.0, 0.0), (-1.0, 0.0), (1.0, 1e-300)]),
    ("cproj", "c1", (-1e300, 1e300, -1074, 1023), [(INF, NAN), (NAN, -INF)]),
    ("cpow", "c2", (-50, 50, -20, 5), [(0.0, 1.0, 2.0, 0.0), (0.0, 0.0, 0.0, 0.0),
                                       (-8.0, 0.0, 1 / 3, 0.0)]),
    ("cabs", "cd", (-1e308, 1e308, -1074, 1023), [(1.3e308, 1.3e308), (INF, NAN)]),
    ("carg", "cd", (-1e3, 1e3, -60, 10), [(0.0, -0.0), (-1.0, -0.0)]),
    ("sinl", "l1", (-1e6, 1e6, -30, 80), [1e22]),
    ("cosl", "l1", (-1e6, 1e6, -30, 80), [1e22]),
    ("tanl", "l1", (-1e6, 1e6, -30, 80), [1e22]),
    ("expl", "l1", (-12000, 12000, -40, 13), [11357.0, -11400.0, -11500.0]),
    ("logl", "l1", R, [-1.0]),
    ("log1pl", "l1", (-1.5, 1e300, -60, 1023), [-1.0, -1.5]),
    ("powl", "l2", (-100, 100, -20, 7), [(0.0, -1.0), (-8.0, 1 / 3), (10.0, 5000.0)]),
    ("sincosl", "lsc", (-1e6, 1e6, -30, 80), [1e22]),
    ("floorl", "l1", (-1e20, 1e20, -20, 70), [-0.5]),
    ("logf", "f1", (-1, 1e30, -100, 99), [-1.0, 1.0]),
]

COMMON_SPECIALS = [0.0, -0.0, INF, -INF, NAN, 1.0, -1.0, 0.5, -0.5, 2.0, DENORM, -DENORM,
                   1e-310, DBL_MAX, -DBL_MAX, DBL_MIN]


def dbits(x):
    return struct.unpack("<Q", struct.pack("<d", x))[0]


def from_bits(b):
    return struct.unpack("<d", struct.pack("<Q", b))[0]


class Generator:
    """The argument generator of libm_table.h: xorshift64 over a per-function seed."""

    def __init__(self, index, stream):
        self.s = (0x9E3779B97F4A7C15 ^ (((index + 1) * 0xBF58476D1CE4E5B9 + stream) & MASK)) & MASK
        if self.s == 0:
            self.s = 1

    def next(self):
        s = self.s
        s ^= (s << 13) & MASK
        s ^= s >> 7
        s ^= (s << 17) & MASK
        self.s = s
        return s

    def double(self, span):
        lo, hi, emin, emax = span
        r = self.next()
        k = r % 8
        if k == 0:
            return COMMON_SPECIALS[self.next() % len(COMMON_SPECIALS)]
        if k < 4:
            e = emin + self.next() % (emax - emin + 1)
            m = self.next() >> 12
            sign = self.next() & 1 if lo < 0 else 0
            if e < -1022:
                # A subnormal number: the significand's bits below the exponent.
                bits = (sign << 63) | ((m | (1 << 52)) >> (-1022 - e))
            else:
                bits = (sign << 63) | ((e + 1023) << 52) | m
            x = from_bits(bits)
            if lo <= x <= hi:
                return x
        u = (self.next() >> 11) * 2.0 ** -53
        return lo + (hi - lo) * u


def ldbits(x):
    """(significand, sign and exponent) of a long double."""
    raw = bytes(x if isinstance(x, ctypes.c_longdouble) else ctypes.c_longdouble(x))
    return struct.unpack("<Q", raw[0:8])[0], struct.unpack("<H", raw[8:10])[0]


def long_double_from(d, extra):
    """The long double of d with `extra` in the 11 significand bits a double lacks, for finite
    non-zero d."""
    mant, se = ldbits(ctypes.c_longdouble(d))
    if (se & 0x7FFF) not in (0, 0x7FFF) and d != 0:
        mant |= extra & 0x7FF
    return mant, se


def make_long_double(mant, se):
    raw = struct.pack("<QH", mant, se) + bytes(6)
    return LongDouble.from_buffer_copy(raw)


def draw(gen, kind, span):
    """One random argument tuple of a kind, as raw words (the order libm_table.h draws them in)."""
    if kind in ("d1", "id", "sc"):
        return [dbits(gen.double(span))]
    if kind == "d2":
        x = gen.double(span)
        return [dbits(x), dbits(gen.double(span))]
    if kind == "di":
        x = gen.double(span)
        n = gen.next() % 4400 - 2200
        return [dbits(x), n & MASK]
    if kind in ("c1", "cd"):
        x = gen.double(span)
        return [dbits(x), dbits(gen.double(span))]
    if kind == "c2":
        return [dbits(gen.double(span)) for _ in range(4)]
    if kind in ("l1", "lsc"):
        d = gen.double(span)
        return list(long_double_from(d, gen.next()))
    if kind == "l2":
        x = long_double_from(gen.double(span), gen.next())
        y = long_double_from(gen.double(span), gen.next())
        return list(x) + list(y)
    if kind == "f1":
        return [dbits(gen.double(span))]
    raise ValueError(kind)


def common_specials(kind):
    """The zeros, infinities, NaN and ones, for every function of one or two real or complex
    arguments (paired with 0.5 in either place)."""
    values = [0.0, -0.0, INF, -INF, NAN, 1.0, -1.0]
    if kind in ("d1", "id", "sc", "f1", "l1", "lsc"):
        return values
    if kind in ("d2", "c1", "cd"):
        return [(v, 0.5) for v in values] + [(0.5, v) for v in values]
    return []


def special_words(kind, special):
    if kind in ("d1", "id", "sc", "f1"):
        return [dbits(special)]
    if kind in ("d2", "c1", "cd"):
        return [dbits(special[0]), dbits(special[1])]
    if kind == "di":
        return [dbits(special[0]), special[1] & MASK]
    if kind == "c2":
        return [dbits(v) for v in special]
    if kind in ("l1", "lsc"):
        return list(ldbits(ctypes.c_longdouble(special)))
    if kind == "l2":
        x, y = (ldbits(ctypes.c_longdouble(v)) for v in special)
        return list(x) + list(y)
    raise ValueError(kind)


class Cplx(ctypes.Structure):
    _fields_ = [("re", ctypes.c_double), ("im", ctypes.c_double)]


class LongDouble(ctypes.c_longdouble):
    """A long double that ctypes hands back as it is (a plain c_longdouble result would come back
    as a Python float, rounded to double)."""


def caller(libm, name, kind):
    """A function from argument words to (result words, errno) over glibc's function."""
    f = getattr(libm, name)
    d, ld = ctypes.c_double, LongDouble
    if kind == "d1":
        f.restype, f.argtypes = d, [d]
        return lambda a: [dbits(f(from_bits(a[0])))]
    if kind == "d2":
        f.restype, f.argtypes = d, [d, d]
        return lambda a: [dbits(f(from_bits(a[0]), from_bits(a[1])))]
    if kind == "di":
        f.restype, f.argtypes = d, [d, ctypes.c_int]
        signed = lambda w: struct.unpack("<q", struct.pack("<Q", w))[0]
        return lambda a: [dbits(f(from_bits(a[0]), signed(a[1])))]
    if kind == "id":
        f.restype, f.argtypes = ctypes.c_int, [d]
        return lambda a: [f(from_bits(a[0])) & 0xFFFFFFFF]
    if kind == "sc":
        f.restype, f.argtypes = None, [d, ctypes.POINTER(d), ctypes.POINTER(d)]

        def sc(a):
            s, c = d(), d()
            f(from_bits(a[0]), ctypes.byref(s), ctypes.byref(c))
            return [dbits(s.value), dbits(c.value)]
        return sc
    if kind == "c1":
        f.restype, f.argtypes = Cplx, [Cplx]

        def c1(a):
            r = f(Cplx(from_bits(a[0]), from_bits(a[1])))
            return [dbits(r.re), dbits(r.im)]
        return c1
    if kind == "c2":
        f.restype, f.argtypes = Cplx, [Cplx, Cplx]

        def c2(a):
            r = f(Cplx(from_bits(a[0]), from_bits(a[1])), Cplx(from_bits(a[2]), from_bits(a[3])))
            return [dbits(r.re), dbits(r.im)]
        return c2
    if kind == "cd":
        f.restype, f.argtypes = d, [Cplx]
        return lambda a: [dbits(f(Cplx(from_bits(a[0]), from_bits(a[1]))))]
    if kind == "l1":
        f.restype, f.argtypes = ld, [ld]
        return lambda a: list(ldbits(f(make_long_double(a[0], a[1]))))
    if kind == "l2":
        f.restype, f.argtypes = ld, [ld, ld]
        return lambda a: list(ldbits(f(make_long_double(a[0], a[1]), make_long_double(a[2], a[3]))))
    if kind == "lsc":
        f.restype, f.argtypes = None, [ld, ctypes.POINTER(ld), ctypes.POINTER(ld)]

        def lsc(a):
            s, c = ld(), ld()
            f(make_long_double(a[0], a[1]), ctypes.byref(s), ctypes.byref(c))
            return list(ldbits(s)) + list(ldbits(c))
        return lsc
    if kind == "f1":
        f.restype, f.argtypes = ctypes.c_float, [ctypes.c_float]
        as_float = lambda w: ctypes.c_float(from_bits(w)).value  # rounded as C rounds it
        return lambda a: [struct.unpack("<I", struct.pack("<f", f(as_float(a[0]))))[0]]
    raise ValueError(kind)


def fnv(h, word):
    for i in range(8):
        h ^= (word >> (8 * i)) & 0xFF
        h = (h * 0x100000001B3) & MASK
    return h


def worker():
    """Computes the rows' results and the digests with glibc as this process finds it."""
    job = json.load(sys.stdin)
    libm = ctypes.CDLL("libm.so.6", use_errno=True)
    out = {"rows": [], "digests": []}
    calls = [caller(libm, name, kind) for name, kind, _, _ in FUNCTIONS]

    def run(index, args):
        ctypes.set_errno(0)
        words = calls[index](args)
        return words, ctypes.get_errno()

    for index, args in job["rows"]:
        out["rows"].append(run(index, args))
    for index, (name, kind, span, _) in enumerate(FUNCTIONS):
        gen = Generator(index, 1)
        h = 0xCBF29CE484222325
        for _ in range(DIGEST_SAMPLE):
            words, err = run(index, draw(gen, kind, span))
            for w in words:
                h = fnv(h, w)
            h = fnv(h, err)
        out["digests"].append(h)
    json.dump(out, sys.stdout)


def compute(job, tunables):
    env = dict(os.environ)
    env.pop("GLIBC_TUNABLES", None)
    if tunables:
        env["GLIBC_TUNABLES"] = tunables
    done = subprocess.run([sys.executable, os.path.abspath(__file__), "--worker"],
                          input=json.dumps(job), capture_output=True, text=True, env=env,
                          check=True)
    return json.loads(done.stdout)


def hexes(words):
    return "{" + ", ".join("0x%x" % w for w in words) + "}"


def main():
    flags = open("/proc/cpuinfo").read()
    if " fma " not in flags or " avx2 " not in flags:
        sys.exit("this machine lacks FMA or AVX2: glibc would not run its FMA forms here")
    rows = []
    for index, (name, kind, span, specials) in enumerate(FUNCTIONS):
        for s in common_specials(kind) + specials:
            rows.append((index, special_words(kind, s)))
        gen = Generator(index, 0)
        for _ in range(ROW_SAMPLE):
            rows.append((index, draw(gen, kind, span)))
    job = {"rows": rows}
    fma = compute(job, None)
    base = compute(job, BASELINE_TUNABLES)

    glibc = os.confstr("CS_GNU_LIBC_VERSION").split()[-1]
    lines = ["// Made by tools/refgen/libm_reference.py from glibc %s on Linux x86-64: do not edit."
             % glibc, "#ifdef TV_LIBM_FUNCTIONS",
             "// {name, kind, random arguments from lo to hi (bits), exponents emin to emax}"]
    for name, kind, (lo, hi, emin, emax), _ in FUNCTIONS:
        lines.append('{"%s", "%s", 0x%x, 0x%x, %d, %d},' %
                     (name, kind, dbits(lo), dbits(hi), emin, emax))
    lines += ["#endif", "#ifdef TV_LIBM_SPECIALS",
              "// The special arguments the generator draws from",
              ", ".join("0x%x" % dbits(v) for v in COMMON_SPECIALS) + ",", "#endif",
              "#ifdef TV_LIBM_ROWS",
              "// {function, arguments, results with FMA, errno with FMA, whether the results",
              "// without differ, results without (when they do), errno without}"]
    differing = 0
    for (index, args), (r1, e1), (r2, e2) in zip(rows, fma["rows"], base["rows"]):
        same = r1 == r2 and e1 == e2
        differing += not same
        lines.append("{%d, %s, %s, %d, %d, %s, %d}," %
                     (index, hexes(args), hexes(r1), e1, 0 if same else 1,
                      hexes(r2 if not same else []), e2))
    lines += ["#endif", "#ifdef TV_LIBM_DIGESTS",
              "// {function, digest with FMA, digest without}, %d arguments each" % DIGEST_SAMPLE]
    for index, (h1, h2) in enumerate(zip(fma["digests"], base["digests"])):
        lines.append("{%d, 0x%016xull, 0x%016xull}, // %s" % (index, h1, h2, FUNCTIONS[index][0]))
    lines.append("#endif")
    with open(os.path.join(here, "libm_reference.inc"), "w") as f:
        f.write("\n".join(lines) + "\n")
    print("%d rows (%d differ without FMA), %d digests" % (len(rows), differing, len(FUNCTIONS)))


if __name__ == "__main__":
    if sys.argv[1:] == ["--worker"]:
        worker()
    else:
        main()
