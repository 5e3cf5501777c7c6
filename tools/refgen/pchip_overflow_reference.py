#!/usr/bin/python3
"""Integrals of piecewise cubic Hermite data near the largest double, computed with mpmath.

Run with Debian's interpreter (it sees python3-mpmath):
    /usr/bin/python3 tools/refgen/pchip_overflow_reference.py > tools/refgen/pchip_overflow_reference.inc

Each case is a set of data points (x, f, d) and limits a, b whose integral is within the range of
doubles (or, in the rows that say so, beyond it) while the sums that form it at the data's own
scale pass the largest double: values or slopes near it added up, lengths that overflow, parts of
the integral of opposite signs. The expected value is the exact integral of the piecewise cubic
Hermite function of the data (the cubic on each interval matching f and d at both ends, the end
cubics extended beyond the data), from its antiderivative in 200-bit arithmetic, rounded to the
nearest double; inf where that lies beyond the range.

The first rows are the cubic u^3 at x = u*2^1022 for u in {1, 1.1, 1.25, 1.5, 2}, with the values
u^3 and the derivatives 3u^2/2^1022 rounded to the nearest double (u = 1.1 as the double nearest
it); a cubic's Hermite data reproduce the cubic, and the integral from x1 to x5 is
2^1022 (2^4 - 1)/4 = 3.75 * 2^1022 = 1.6853373139334212e308, between half the largest double and it.
The data's rounding (of 1.1, its cube and its derivative) moves the integral by far less than
half a unit in its last place, which the script checks.
"""
from mpmath import mp, mpf

mp.prec = 200
M = 2.0 ** 1022  # a quarter of the range: the largest double is just below 4M
LARGEST = mpf(2) ** 1024 - mpf(2) ** 971  # the largest double


def piece(x1, x2, f1, f2, d1, d2, a, b):
    """The integral from a to b of the cubic on [x1, x2] with values f and derivatives d."""
    x1, x2, f1, f2, d1, d2, a, b = map(mpf, (x1, x2, f1, f2, d1, d2, a, b))
    h = x2 - x1

    def antiderivative(t):  # of the cubic in t = (x - x1)/h, per unit of t
        return (f1 * (t**4 / 2 - t**3 + t) + h * d1 * (t**4 / 4 - 2 * t**3 / 3 + t**2 / 2) +
                f2 * (-t**4 / 2 + t**3) + h * d2 * (t**4 / 4 - t**3 / 3))

    return h * (antiderivative((b - x1) / h) - antiderivative((a - x1) / h))


def integral(x, f, d, a, b):
    """The exact integral from a to b, the first and last cubics extended beyond the data."""
    sign = 1
    if a > b:
        a, b, sign = b, a, -1
    n = len(x)
    total = mpf(0)
    for i in range(n - 1):
        lo = max(a, x[i]) if i > 0 else a
        hi = min(b, x[i + 1]) if i < n - 2 else b
        if lo < hi:
            total += piece(x[i], x[i + 1], f[i], f[i + 1], d[i], d[i + 1], lo, hi)
    return sign * total


def to_double(v):
    # Rounding to nearest overflows from the largest double plus half its last place on.
    if abs(v) >= LARGEST + mpf(2) ** 970:
        return float("inf") if v > 0 else float("-inf")
    return float(v)


def info(x, a, b):
    return (1 if not x[0] <= a <= x[-1] else 0) + (2 if not x[0] <= b <= x[-1] else 0)


def c_double(v):
    if v == float("inf"):
        return "inf"
    if v == float("-inf"):
        return "-inf"
    return repr(v)


def c_list(values):
    return "{" + ", ".join(c_double(float(v)) for v in values) + "}"


def main():
    us = [1.0, 1.1, 1.25, 1.5, 2.0]
    cx = [u * M for u in us]
    cf = [float(mpf(u) ** 3) for u in us]
    cd = [float(3 * mpf(u) ** 2 / mpf(2) ** 1022) for u in us]
    exact = (mpf(2) ** 4 - 1) / 4 * mpf(2) ** 1022
    assert float(exact) == 1.6853373139334212e308
    assert float(integral(cx, cf, cd, cx[0], cx[-1])) == float(exact)
    assert LARGEST / 2 < exact < LARGEST

    def scaled(values):
        return [v * M for v in values]

    rows = [
        ("the cubic u^3 at u*2^1022 over all its data (the sum passes the largest double)",
         cx, cf, cd, cx[0], cx[-1]),
        ("the cubic u^3, limits exchanged", cx, cf, cd, cx[-1], cx[0]),
        ("the cubic u^3 from inside its first interval", cx, cf, cd, 1.05 * M, cx[-1]),
        ("the cubic u^3 to beyond its data: the integral itself passes the largest double",
         cx, cf, cd, cx[0], 2.1 * M),
        ("values that add up to infinities of opposite sign", [0, 1, 2, 3],
         scaled([3, 3, -3, -2.5]), [0, 0, 0, 0], 0, 3),
        ("slopes whose differences add up to infinities of opposite sign", [0, 1, 2],
         [0, 0, 0], scaled([3, -3, 2]), 0, 2),
        ("a length that overflows", [-3 * M, 3 * M, 3.5 * M], [0.0625, 0.0625, 0.125],
         [0, 0, 0], -3 * M, 3.5 * M),
        ("a piece pushes a sum near the largest double past it; the other brings it back",
         [0, 1, 2, 3, 4], scaled([2, 2, 2, 1, -3.5]), scaled([0, 0, 0, -3.5, 3.5]), 0.5, 3.75),
        ("whole intervals beyond the largest double that the pieces bring back",
         [0, 2, 4, 6, 8], scaled([-3, -3, 3, 3, -3]), [0, 0, 0, 0, 0], 0.5, 7),
        ("part of the only interval: the values' terms overflow", [0, 1], scaled([3, 3]),
         [0, 0], 0.1, 0.9),
        ("all of the only interval: the slopes' terms overflow", [0, 1], [0, 0],
         scaled([3, -3]), 0, 1),
        ("inside a middle interval: the values' terms overflow", [0, 1, 2, 3],
         scaled([0, 3, 3, 0]), [0, 0, 0, 0], 1.1, 1.9),
        ("from left of the data: an interval's values add up past the largest double",
         [0, 1, 2], scaled([1, 3, -2]), scaled([0, 1, -3]), -0.5, 1.5),
    ]

    print("// Generated by tools/refgen/pchip_overflow_reference.py (mpmath %s); do not edit." %
          __import__("mpmath").__version__)
    print("// {what, n, x, f, d, a, b, expected integral, expected info}")
    print("const overflow_reference overflow_cases[] = {")
    for what, x, f, d, a, b in rows:
        value = to_double(integral(x, f, d, a, b))
        print('    {"%s",\n     %d, %s,\n     %s,\n     %s,\n     %s, %s, %s, %d},' %
              (what, len(x), c_list(x), c_list(f), c_list(d), c_double(float(a)),
               c_double(float(b)), c_double(value), info(x, a, b)))
    print("};")


if __name__ == "__main__":
    main()
