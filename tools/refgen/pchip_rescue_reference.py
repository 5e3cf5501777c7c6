#!/usr/bin/python3
"""Exact integrals of piecewise cubic Hermite data whose pieces lie far apart in scale.

Run with Debian's interpreter:
    /usr/bin/python3 tools/refgen/pchip_rescue_reference.py > tools/refgen/pchip_rescue_reference.inc

The integrals are computed in rational arithmetic (fractions), exactly: every double of the data is
a rational number, and so is the integral of the cubic on each interval (the cubic that matches f
and d at both ends; the first and last cubics extended beyond the data).

Two tables come out.

rescue_cases: data on which the sums that form the integral overflow at the data's own scale while
the pieces of the integral lie far apart in scale (a value near the largest double on a short
interval and a slope of 1e100 on another beside an interval of length 1e300; slopes near the largest
double whose pieces cancel exactly and leave a piece some 2^-1000 times smaller; an end cubic
extended so far that the powers of the distance overflow), data whose one piece loses a term
when it is worked on at the scale of its lengths and values alone, and data on which the formulas
cancel, so that what they give lies 13 units in the last place from the integral while the value
formed at one scale lies 3 off. The expected value is the exact integral rounded to the nearest
double, an infinity of its sign beyond the range; on these data the integral can be had within a
few units in the last place of it.

random_bounds: random splines with abscissas anywhere from 0 to about 1e300 (so lengths from
2^-60 to about 1e300), values and slopes from 2^-1022 to the largest double (many near it, some
the negation of their neighbour; half of the splines keep their large ones to what the longest
length keeps within the range), and limits on data points, inside intervals and up to two lengths
beyond the data. The splines are drawn by the generator below, which the test repeats (splitmix64,
with only exact operations and correctly rounded sums and products); the test checks that it draws
the same doubles by the digest of all their bits. For each integral the table gives the least and
the greatest double that lie no farther from the exact integral than the formulas' own rounding
takes them: the published formulas are followed step by step, each step rounded to 53 bits with
an unbounded exponent, and the distance of what they give from the exact integral, plus a bound
on what rounding into the subnormals at the data's own scale adds and 4 units in the last place,
is allowed on either side (an infinity where that end lies beyond the range). Where the formulas
do not cancel that is a few units in the last place.
"""
import math
import struct
from fractions import Fraction

MASK = (1 << 64) - 1
LARGEST = Fraction((1 << 53) - 1) * 2**971  # the largest double
OVERFLOW = LARGEST + Fraction(2) ** 970      # from here on rounding to nearest gives infinity
TINY = Fraction(1, 2**1074)                  # the smallest subnormal
SMALLEST_NORMAL = Fraction(1, 2**1022)
M = float(LARGEST)
RANDOM_SEED = 0x243F6A8885A308D3
RANDOM_SPLINES = 4000


def piece(x1, x2, f1, f2, d1, d2, a, b):
    """The integral from a to b of the cubic on [x1, x2] with values f and derivatives d."""
    x1, x2, f1, f2, d1, d2, a, b = map(Fraction, (x1, x2, f1, f2, d1, d2, a, b))
    h = x2 - x1

    def antiderivative(t):  # per unit of t = (x - x1)/h
        return (f1 * (t**4 / 2 - t**3 + t) + h * d1 * (t**4 / 4 - 2 * t**3 / 3 + t**2 / 2) +
                f2 * (-t**4 / 2 + t**3) + h * d2 * (t**4 / 4 - t**3 / 3))

    return h * (antiderivative((b - x1) / h) - antiderivative((a - x1) / h))


def pieces(x, a, b):
    """(interval index, lower limit, upper limit) of each piece of the integral from min to max."""
    lo_all, hi_all = min(a, b), max(a, b)
    n = len(x)
    for i in range(n - 1):
        lo = max(lo_all, x[i]) if i > 0 else lo_all
        hi = min(hi_all, x[i + 1]) if i < n - 2 else hi_all
        if lo < hi:
            yield i, lo, hi


def integral(x, f, d, a, b):
    """The exact integral from a to b."""
    total = sum((piece(x[i], x[i + 1], f[i], f[i + 1], d[i], d[i + 1], lo, hi)
                 for i, lo, hi in pieces(x, a, b)), Fraction(0))
    return -total if a > b else total


def rounded(q):
    """q rounded to 53 significant bits (to nearest, ties to even), the exponent unbounded."""
    if q == 0:
        return Fraction(0)
    k = q.numerator.bit_length() - q.denominator.bit_length() - 53
    while abs(q) >= Fraction(2) ** (k + 53):
        k += 1
    while abs(q) < Fraction(2) ** (k + 52):
        k -= 1
    m = q / Fraction(2) ** k  # 2^52 <= |m| < 2^53
    whole = math.floor(m)
    rest = m - whole
    if rest > Fraction(1, 2) or (rest == Fraction(1, 2) and whole % 2 == 1):
        whole += 1
    return whole * Fraction(2) ** k


class Formed:
    """A quantity of the formulas: its exact value v; the value c that the formulas give when each
    step rounds to 53 bits and the exponent has no bounds; and a bound s on what rounding into the
    subnormals at the data's own scale adds to that (half the smallest subnormal a step, carried
    through the later steps)."""

    def __init__(self, v, c=None, s=Fraction(0)):
        self.v = Fraction(v)
        self.c = self.v if c is None else c
        self.s = s

    def _step(self, v, c, s):
        if abs(c) < SMALLEST_NORMAL and (c / TINY).denominator != 1:
            s += TINY / 2  # not a multiple of the smallest subnormal
        return Formed(v, rounded(c), s)

    def __add__(self, o):
        o = lift(o)
        return self._step(self.v + o.v, self.c + o.c, self.s + o.s)

    def __radd__(self, o):
        return lift(o) + self

    def __sub__(self, o):
        o = lift(o)
        return self._step(self.v - o.v, self.c - o.c, self.s + o.s)

    def __rsub__(self, o):
        return lift(o) - self

    def __mul__(self, o):
        o = lift(o)
        return self._step(self.v * o.v, self.c * o.c,
                          abs(self.c) * o.s + abs(o.c) * self.s + self.s * o.s)

    def __rmul__(self, o):
        return lift(o) * self

    def __truediv__(self, o):
        o = lift(o)
        q = self.c / o.c
        s = (self.s + abs(q) * o.s) / (abs(o.c) - o.s) if abs(o.c) > o.s else Fraction(2) ** 4096
        return self._step(self.v / o.v, q, s)

    def __neg__(self):
        return Formed(-self.v, -self.c, self.s)


def lift(v):
    return v if isinstance(v, Formed) else Formed(v)


def formula_piece(x1, x2, f1, f2, d1, d2, a, b):
    """The published formula for one piece from a to b (the local variables t = (x - x1)/h and
    (x2 - x)/h, and the antiderivative's building blocks t^3 (2 - t) and t^3 (3t - 4))."""
    x1, x2, f1, f2, d1, d2, a, b = map(lift, (x1, x2, f1, f2, d1, d2, a, b))

    def phi(t):
        return t * t * t * (2 - t)

    def psi(t):
        return t * t * t * (3 * t - 4)

    h = x2 - x1
    ta1, ta2, tb1, tb2 = (a - x1) / h, (x2 - a) / h, (b - x1) / h, (x2 - b) / h
    fterm = f1 * (phi(ta2) - phi(tb2)) + f2 * (phi(tb1) - phi(ta1))
    dterm = (d1 * (psi(tb2) - psi(ta2)) + d2 * (psi(tb1) - psi(ta1))) * (h / 6)
    return Fraction(1, 2) * h * (fterm + dterm)


def formula(x, f, d, a, b):
    """The published integration's formulas, in their order: the whole intervals summed, the
    partial pieces at either end added; each quantity with the bound on its rounding."""
    n = len(x)
    if a == b:
        return Formed(0)
    xa, xb = min(a, b), max(a, b)

    def piece(il, ir, lo, hi):  # 1-based data points
        return formula_piece(x[il - 1], x[ir - 1], f[il - 1], f[ir - 1], d[il - 1], d[ir - 1],
                             lo, hi)

    if xb <= x[1]:
        return piece(1, 2, a, b)
    if xa >= x[n - 2]:
        return piece(n - 1, n, a, b)
    ia = 1 + sum(1 for i in range(n - 1) if xa > x[i])
    ib = n - sum(1 for i in range(ia, n + 1) if xb < x[i - 1])
    if ib < ia:
        return piece(ib, ia, a, b)
    value = Formed(0)
    if ib > ia:
        total = Formed(0)
        for i in range(ia, ib):
            h = lift(x[i]) - x[i - 1]
            total = total + h * ((lift(f[i - 1]) + f[i]) + (lift(d[i - 1]) - d[i]) * (h / 6))
        value = Fraction(1, 2) * total
    if xa < x[ia - 1]:
        il = max(1, ia - 1)
        value = value + piece(il, il + 1, xa, x[ia - 1])
    if xb > x[ib - 1]:
        ir = min(ib + 1, n)
        value = value + piece(ir - 1, ir, x[ib - 1], xb)
    return -value if a > b else value


def formula_range(x, f, d, a, b):
    """The least and the greatest double that are no farther from the exact integral than what the
    formulas give with an unbounded exponent, give or take rounding into the subnormals at the
    data's own scale and 4 units in the last place."""
    r = formula(x, f, d, a, b)
    assert r.v == integral(x, f, d, a, b)  # the formulas are exact in exact arithmetic
    last_place = Fraction(math.ulp(min(abs(nearest(r.v)), float(LARGEST))))
    tolerance = abs(r.c - r.v) + r.s + 4 * last_place
    return nearest(r.v - tolerance), nearest(r.v + tolerance)


def nearest(q):
    """The double nearest the rational q, an infinity of its sign beyond the range."""
    if abs(q) >= OVERFLOW:
        return math.inf if q > 0 else -math.inf
    return float(q)  # correctly rounded


def info(x, a, b):
    return (0 if x[0] <= a <= x[-1] else 1) + (0 if x[0] <= b <= x[-1] else 2)


def c_double(v):
    if math.isinf(v):
        return "inf" if v > 0 else "-inf"
    return repr(v)


def c_list(values):
    return "{" + ", ".join(c_double(v) for v in values) + "}"


# ---- The random splines (the test draws the same ones) ----------------------------------------

class Draws:
    def __init__(self, seed):
        self.state = seed

    def next(self):  # splitmix64
        self.state = (self.state + 0x9E3779B97F4A7C15) & MASK
        z = self.state
        z = ((z ^ (z >> 30)) * 0xBF58476D1CE4E5B9) & MASK
        z = ((z ^ (z >> 27)) * 0x94D049BB133111EB) & MASK
        return z ^ (z >> 31)

    def below(self, k):
        return self.next() % k

    def unit(self):  # in [0, 1)
        return (self.next() >> 11) * 2.0**-53

    def number(self, lo, hi):
        """A sign, a binary exponent in lo..hi and a 53-bit significand: a normal double."""
        negative = self.below(2) == 1
        e = lo + self.below(hi - lo + 1)
        v = math.ldexp(float((self.next() >> 11) | (1 << 52)), e - 52)
        return -v if negative else v


def abscissa(g):
    kind = g.below(4)
    if kind == 0:
        return 0.0
    if kind == 1:
        return g.number(-4, 4)
    if kind == 2:
        return g.number(-60, 996)
    return g.number(990, 996)


def ordinate(g, neighbour, top, bounded):
    """A value or a slope; top is the exponent that keeps it times the longest length (times it
    twice, for a slope) within the range, to which a bounded spline keeps its large ones."""
    kind = g.below(7)
    if bounded and kind in (1, 2, 5):
        kind = 3
    if kind == 0:
        return 0.0
    if kind == 1:
        return g.number(1023, 1023)  # within a factor 2 of the largest double
    if kind == 2:
        return g.number(-1022, 1023)
    if kind == 3:
        return g.number(max(top - 8, -1022), max(top, -1022))
    if kind == 4:
        return g.number(-4, 4)
    if kind == 5:
        return g.number(-300, 300)
    return -neighbour


def limit(g, x):
    n = len(x)
    kind = g.below(4)
    if kind == 0:
        return x[g.below(n)]
    if kind == 1:
        i = g.below(n - 1)
        u = g.unit()
        return x[i] + u * (x[i + 1] - x[i])
    u = g.unit()
    if kind == 2:
        return x[0] - u * 2 * (x[1] - x[0])
    return x[n - 1] + u * 2 * (x[n - 1] - x[n - 2])


def random_spline(g):
    n = 2 + g.below(5)
    x = []
    while len(x) < n:
        v = abscissa(g)
        if v not in x:
            x.append(v)
    x.sort()
    longest = max(x[i + 1] - x[i] for i in range(n - 1))
    eh = math.frexp(longest)[1] - 1  # its binary exponent
    bounded = g.below(2) == 0
    f, d = [], []
    for i in range(n):
        f.append(ordinate(g, f[i - 1] if i > 0 else 0.0, min(1023 - eh, 1023), bounded))
        d.append(ordinate(g, d[i - 1] if i > 0 else 0.0, min(1023 - 2 * eh, 1023), bounded))
    a = limit(g, x)
    b = limit(g, x)
    return x, f, d, a, b


class Digest:  # FNV-1a over the bits of every double drawn
    def __init__(self):
        self.h = 0xCBF29CE484222325

    def add(self, v):
        for byte in struct.pack("<d", v):
            self.h = ((self.h ^ byte) * 0x100000001B3) & MASK


# ---- The tables ---------------------------------------------------------------------------------

def rescue_rows():
    tiny = 2.0**-500
    return [
        ("values near the largest double on short intervals, a slope of 1e100 on one of them and "
         "an interval of length 1e300", [0, 0.5, 1, 1.5, 1e300], [M, M, 0, 0, 0],
         [0, 0, 1e100, 0, 0], 0, 1e300),
        ("the same with the long interval 1e280", [0, 0.5, 1, 1.5, 1e280], [M, M, 0, 0, 0],
         [0, 0, 1e100, 0, 0], 0, 1e280),
        ("the same with the long interval 1e200 and a slope of 1e300", [0, 0.5, 1, 1.5, 1e200],
         [M, M, 0, 0, 0], [0, 0, 1e300, 0, 0], 0, 1e200),
        ("the same with the limits exchanged", [0, 0.5, 1, 1.5, 1e300], [M, M, 0, 0, 0],
         [0, 0, 1e100, 0, 0], 1e300, 0),
        ("slopes near the largest double of opposite signs on a short interval beside a long one",
         [0, 0.5, 0.5 + 2.0**-53, 1e300], [0, 0, 0, 0], [M, -M, 0, 0], 0, 1e300),
        ("values near the largest double on short intervals, a slope of 1e100 on another and an "
         "interval of length 1e300: an integral beyond the range", [0, 0.5, 1, 1.5, 2, 1e300],
         [M, M, M, 0, 0, 0], [0, 0, 0, 1e100, 0, 0], 0, 1e300),
        ("the same negated: beyond the range below", [0, 0.5, 1, 1.5, 2, 1e300],
         [-M, -M, -M, 0, 0, 0], [0, 0, 0, -1e100, 0, 0], 0, 1e300),
        ("the same from inside the first interval to inside the long one: the whole intervals and "
         "a partial piece, each within the range, add up beyond it", [0, 0.5, 1, 1.5, 2, 1e300],
         [M, M, M, 0, 0, 0], [0, 0, 0, 1e100, 0, 0], 0.125, 5e299),
        ("two pieces near the largest double that cancel exactly, then one 2^-1000 times smaller",
         [-2, -1, 0, tiny, 1e300], [0, 0, 0, 0, 0], [M, -M, M, 0, 0], -2, 1e300),
        ("one interval, values near the largest double of opposite signs, whose difference "
         "overflows: their terms cancel exactly and leave the slope's", [0, 1], [M, -M],
         [2.0**-100, 0], 0, 1),
        ("one interval extended 1e80 lengths beyond its end: the powers of the distance overflow, "
         "the integral does not", [0, 1], [0, 1e-300], [0, 0], 0, 1e80),
        ("an integral whose formulas cancel, so that what they give lies 13 units in the last "
         "place off, while the one formed at one scale lies 3 off: the nearer one stands",
         [float.fromhex(v) for v in ("-0x1.36bb35524aff7p+1001", "-0x1.d35d28e75fd42p+1",
                                     "-0x1.5686730244f68p-2", "0x1.1988a70e05631p-820",
                                     "0x1.2231d802bf2eep+1021")],
         [float.fromhex(v) for v in ("-0x0p+0", "0x1.63350ef7fc894p-916", "-0x1.d09c8577fbf54p+1023",
                                     "0x1.8f5b7989e2c8fp+4", "-0x0.00178522c2639p-1022")],
         [float.fromhex(v) for v in ("-0x0.0000000000003p-1022", "0x0.01878ed75a519p-1022",
                                     "-0x0.6ed41fc012f22p-1022", "-0x0.000000b460e47p-1022",
                                     "0x0.00002aa3ec07fp-1022")],
         float.fromhex("0x1.2231d802bf2eep+1021"), float.fromhex("-0x1.d35d28e75fd42p+1")),
        ("one interval, values 2^300 of opposite signs: their terms cancel exactly and leave the "
         "slope's", [0, 1], [2.0**300, -2.0**300], [2.0**-800, 0], 0, 1),
    ]


def main():
    print("// Generated by tools/refgen/pchip_rescue_reference.py (exact rational arithmetic); do "
          "not edit.")
    print("// {what, n, x, f, d, a, b, the exact integral rounded to the nearest double, info}")
    print("const overflow_reference rescue_cases[] = {")
    for what, x, f, d, a, b in rescue_rows():
        x, f, d = [float(v) for v in x], [float(v) for v in f], [float(v) for v in d]
        a, b = float(a), float(b)
        print('    {"%s",\n     %d, %s,\n     %s,\n     %s,\n     %s, %s, %s, %d},' %
              (what, len(x), c_list(x), c_list(f), c_list(d), c_double(a), c_double(b),
               c_double(nearest(integral(x, f, d, a, b))), info(x, a, b)))
    print("};")
    print()

    g = Draws(RANDOM_SEED)
    digest = Digest()
    rows = []
    for _ in range(RANDOM_SPLINES):
        x, f, d, a, b = random_spline(g)
        for v in x + f + d + [a, b]:
            digest.add(v)
        rows.append(formula_range(x, f, d, a, b) + (info(x, a, b),))
    print("// The random splines: the generator's seed, their number and the digest of their bits;")
    print("// for each, {the least double, the greatest double, info}.")
    print("constexpr std::uint64_t random_seed = 0x%016X;" % RANDOM_SEED)
    print("constexpr int random_splines = %d;" % RANDOM_SPLINES)
    print("constexpr std::uint64_t random_digest = 0x%016X;" % digest.h)
    print("const random_bound random_bounds[] = {")
    for lo, hi, code in rows:
        print("    {%s, %s, %d}," % (c_double(lo), c_double(hi), code))
    print("};")


if __name__ == "__main__":
    main()
