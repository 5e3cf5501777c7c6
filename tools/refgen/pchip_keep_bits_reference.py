#!/usr/bin/python3
"""The integrals of the keep-bits test that were wrong before the overflow rescue was mended.

Run with Debian's interpreter:
    /usr/bin/python3 tools/refgen/pchip_keep_bits_reference.py > tools/refgen/pchip_keep_bits_reference.inc

The test EveryIntegralThatWasRightKeepsItsBits (tests/interpolation/pchip/pchip_drivers_test.cpp)
draws 20000 random splines, half of ordinary scale and half of every scale up to the edges of the
range, and compares DPCHIA, DPCHID and DCHFIE with what the published formulas gave before,
DCHFIE's piece of extreme length or of values whose difference overflows worked on at one
power-of-two scale. This script draws the same splines (splitmix64 and exact operations only) and
forms the same values before, in Python's doubles, step by step as the test does. A value that did
not come from one scale is what the formulas give and was right. One that did is judged against the
exact integral, in rational arithmetic (pchip_rescue_reference.py): it was right where it lies among
the doubles no farther from the exact integral than what the formulas give, with each step rounded
to 53 bits with an unbounded exponent or with doubles at the data's own scale (where that is
finite), and 4 units in the last place more. The table lists those that were wrong, with the least
and the greatest double of that reach: every other integral must keep its bits, and these must now
lie within it.
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import pchip_rescue_reference as ref  # noqa: E402

SEED = 0x9E3779B97F4A7C15
TRIALS = 20000
INF = math.inf


def ldexp(v, e):
    try:
        return math.ldexp(v, e)
    except OverflowError:
        return math.copysign(INF, v)


def div(a, b):
    if b == 0.0:
        if a == 0.0 or math.isnan(a):
            return math.nan
        return math.copysign(INF, a) * math.copysign(1.0, b)
    return a / b


def ilogb(v):
    return math.frexp(v)[1] - 1


def scale_exponent(largest):
    if 2.0**-256 <= largest < 2.0**256:
        return 0
    if not largest > 0.0:
        return 0
    return 1024 if math.isinf(largest) else ilogb(largest)


def scaled(v, e):
    return v if e == 0 else ldexp(v, -e)


def phi(t):
    return t * t * t * (2.0 - t)


def psi(t):
    return t * t * t * (3.0 * t - 4.0)


def piece_at(x1, x2, f1, f2, d1, d2, a, b, ex, ef):
    x1s, x2s, as_, bs = scaled(x1, ex), scaled(x2, ex), scaled(a, ex), scaled(b, ex)
    h = x2s - x1s
    ta1, ta2 = div(as_ - x1s, h), div(x2s - as_, h)
    tb1, tb2 = div(bs - x1s, h), div(x2s - bs, h)
    fterm = scaled(f1, ef) * (phi(ta2) - phi(tb2)) + scaled(f2, ef) * (phi(tb1) - phi(ta1))
    dterm = (scaled(d1, ef - ex) * (psi(tb2) - psi(ta2)) +
             scaled(d2, ef - ex) * (psi(tb1) - psi(ta1))) * (h / 6.0)
    return 0.5 * h * (fterm + dterm)


def dchfie(x1, x2, f1, f2, d1, d2, a, b, at_scale=True):
    """(value, whether it came from one power-of-two scale)."""
    if x1 == x2:
        return 0.0, False
    if at_scale:
        ex, ef = scale_exponent(abs(x2 - x1)), scale_exponent(abs(f2 - f1))
        if ex != 0 or ef != 0:
            v = piece_at(x1, x2, f1, f2, d1, d2, a, b, ex, ef)
            if math.isfinite(v):
                return ldexp(v, ex + ef), True
    return piece_at(x1, x2, f1, f2, d1, d2, a, b, 0, 0), False


def dpchid(x, f, d, low, up):
    total = 0.0
    for i in range(low, up + 1):
        h = x[i] - x[i - 1]
        total += h * ((f[i - 1] + f[i]) + (d[i - 1] - d[i]) * (h / 6.0))
    return 0.5 * total


def dpchia(x, f, d, a, b, at_scale=True):
    """(value, whether a piece came from one power-of-two scale)."""
    n = len(x)

    def piece(il, ir, lo, hi):
        return dchfie(x[il - 1], x[ir - 1], f[il - 1], f[ir - 1], d[il - 1], d[ir - 1], lo, hi,
                      at_scale)

    if a == b:
        return 0.0, False
    xa, xb = min(a, b), max(a, b)
    if xb <= x[1]:
        return piece(1, 2, a, b)
    if xa >= x[n - 2]:
        return piece(n - 1, n, a, b)
    ia, ib = 1, n
    for i in range(1, n):
        if xa > x[i - 1]:
            ia = i + 1
    for i in range(n, ia - 1, -1):
        if xb < x[i - 1]:
            ib = i - 1
    if ib < ia:
        return piece(ib, ia, a, b)
    value, scaled_piece = 0.0, False
    if ib > ia:
        value = dpchid(x, f, d, ia, ib - 1)
    if xa < x[ia - 1]:
        v, s = piece(max(1, ia - 1), max(1, ia - 1) + 1, xa, x[ia - 1])
        value, scaled_piece = value + v, scaled_piece or s
    if xb > x[ib - 1]:
        v, s = piece(min(ib + 1, n) - 1, min(ib + 1, n), x[ib - 1], xb)
        value, scaled_piece = value + v, scaled_piece or s
    return (-value if a > b else value), scaled_piece


def reach(formed, given):
    """The least and the greatest double no farther from the exact integral than the formulas'
    own rounding (with an unbounded exponent, or the doubles `given` where finite) and 4 units in
    the last place."""
    q = formed.v
    off = abs(formed.c - q)
    if math.isfinite(given):
        off = max(off, abs(ref.Fraction(given) - q))
    last_place = ref.Fraction(math.ulp(min(abs(ref.nearest(q)), float(ref.LARGEST))))
    t = off + 4 * last_place
    return ref.nearest(q - t), ref.nearest(q + t)


def splines():
    """The test's draws: (trial, x, f, d, [(call, a, b, ia, ib)]) with call 0..3 for DPCHIA, 4 for
    DPCHID (ia, ib) and 5 for DCHFIE on interval ia (from 0)."""
    g = ref.Draws(SEED)
    for trial in range(TRIALS):
        ordinary = trial % 2 == 0

        def exponent():
            return g.below(9) - 4 if ordinary else g.below(2098) - 1074

        n = 2 + g.below(7)
        kx = exponent()
        kh = min(kx, exponent())
        kf = exponent()
        kd = kf - kh + g.below(5) - 2 if g.below(2) == 0 else exponent()
        x = [ldexp(8 * g.unit() - 4, kx)]
        usable = math.isfinite(x[0])
        i = 1
        while i < n and usable:
            spread = g.below(7)
            v = x[i - 1] + ldexp(0.01 + ldexp(g.unit(), spread), kh)
            if not v > x[i - 1]:
                v = math.nextafter(x[i - 1], INF)
            x.append(v)
            usable = math.isfinite(v)
            i += 1
        if not usable:
            continue

        def number(k):
            v = ldexp(4 * g.unit() - 2, k)
            largest = not ordinary and g.below(8) == 0
            if largest or not math.isfinite(v):
                return ldexp(1.999 if g.below(2) else -1.999, 1023)
            return v

        f, d = [], []
        for _ in range(n):
            f.append(number(kf))
            d.append(number(kd))

        def limit():
            kind = g.below(4)
            if kind == 0:
                return x[g.below(n)]
            if kind == 1:
                return x[0] + g.unit() * (x[n - 1] - x[0])
            if kind == 2:
                return x[0] - g.unit() * 2 * (x[1] - x[0])
            return x[n - 1] + g.unit() * 2 * (x[n - 1] - x[n - 2])

        calls = []
        for k in range(4):
            a = limit()
            b = a if k == 3 else limit()
            if math.isfinite(a) and math.isfinite(b):
                calls.append((k, a, b, 0, 0))
        ia, ib = 1 + g.below(n), 1 + g.below(n)
        calls.append((4, 0.0, 0.0, ia, ib))
        i = g.below(n - 1)
        a, b = limit(), limit()
        if math.isfinite(a) and math.isfinite(b):
            calls.append((5, a, b, i, 0))
        yield trial, x, f, d, calls


def main():
    rows = []
    compared = 0
    digest = ref.Digest()
    for trial, x, f, d, calls in splines():
        for v in x + f + d:
            digest.add(v)
        for call, a, b, ia, ib in calls:
            if call < 4:
                was, at_scale = dpchia(x, f, d, a, b)
            elif call == 4:
                low, up = min(ia, ib), max(ia, ib) - 1
                was = 0.0 if ia == ib else dpchid(x, f, d, low, up)
                was, at_scale = (-was if ia > ib else was), False
            else:
                args = (x[ia], x[ia + 1], f[ia], f[ia + 1], d[ia], d[ia + 1], a, b)
                was, at_scale = dchfie(*args)
            if not math.isfinite(was):
                continue
            compared += 1
            if not at_scale:
                continue  # what the formulas give
            if call < 4:
                formed = ref.formula(x, f, d, a, b)
                given = dpchia(x, f, d, a, b, at_scale=False)[0]
            else:
                formed = ref.formula_piece(*args)
                given = dchfie(*args, at_scale=False)[0]
            lo, hi = reach(formed, given)
            if not lo <= was <= hi:
                rows.append((trial, call, was, lo, hi))
    print("// Generated by tools/refgen/pchip_keep_bits_reference.py (exact rational arithmetic); "
          "do not edit.")
    print("// The integrals of the keep-bits test that were finite before, the digest of the data's")
    print("// bits, and those that were wrong: {trial, call (0-3 DPCHIA, 5 DCHFIE), the value")
    print("// before, the least and the greatest double within the formulas' own rounding}.")
    print("constexpr long keep_bits_compared = %d;" % compared)
    print("constexpr std::uint64_t keep_bits_digest = 0x%016X;" % digest.h)
    print("const wrong_before keep_bits_wrong[] = {")
    for trial, call, was, lo, hi in rows:
        print("    {%d, %d, %s, %s, %s}," % (trial, call, ref.c_double(was), ref.c_double(lo),
                                              ref.c_double(hi)))
    print("};")


if __name__ == "__main__":
    main()
