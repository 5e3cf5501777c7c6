#!/usr/bin/python3
"""Reference values of I and K of real order at large arguments and large orders, for
tests/special_functions/special_functions_test.cpp: around and beyond the argument 705, where the
front ends leave Boost for Debye's expansion, and for orders beyond ten million. Writes
bessel_ik_reference.inc beside this script:

    /usr/bin/python3 tools/refgen/bessel_ik_reference.py

mpmath's own besselk gives up at several of these arguments, and its besseli series at the large
orders, so both are computed here at 40 digits by routes of their own:
  K_nu(x) = integral_0^inf exp(-x cosh t) cosh(nu t) dt, by quadrature split around the peak;
  I_nu(x) = 1 / (x (K_(nu+1)(x) + f K_nu(x))), the Wronskian, with f = I_(nu+1)/I_nu from its
            continued fraction; I_(-nu) = I_nu + (2/pi) sin(nu pi) K_nu for an order that is not
            an integer, and I_n(-x) = (-1)^n I_n(x).
Where mpmath's besselk and besseli converge quickly they must agree to 30 digits (checked here).

Each row is {routine, nu, x, value, condition}. A value beyond the largest double is printed as
Infinity (signed), one below half the smallest subnormal as zero (signed). The condition is
|x df/dx| + |nu df/dnu| over |f|: what one rounding of each argument costs, in units of it (0 for
the infinite and zero rows).
"""
import os

import mpmath as mp

mp.mp.dps = 40

DBL_MAX = mp.mpf("1.7976931348623157e308")
DENORM_MIN = mp.mpf(2) ** -1074
BIG = 1.7976931348623157e308  # DBL_MAX as the test's table writes it


def besselk(nu, x):
    """K_nu(x), x > 0, by its integral, cut where the integrand has fallen by e^-200."""
    nu, x = mp.mpf(nu), mp.mpf(x)
    a = abs(nu)
    t0 = mp.asinh(a / x)  # the peak of exp(-x cosh t + a t)
    w = 1 / mp.sqrt(x * mp.cosh(t0))  # its width
    g0 = -x * mp.cosh(t0) + a * t0
    g = lambda t: -x * mp.cosh(t) + a * t - g0
    f = lambda t: mp.exp(g(t)) * (1 + mp.exp(-2 * a * t)) / 2
    pts = [mp.mpf(0)]
    for k in (-64, -32, -16, -8, -4, -2, -1, 0, 1, 2, 4, 8, 16, 32, 64):
        p = t0 + k * w
        if p > pts[-1]:
            pts.append(p)
    while g(pts[-1]) > -200:
        pts.append(2 * pts[-1] - pts[-2])
    return mp.quad(f, pts) * mp.exp(g0)


def ratio(nu, x):
    """I_(nu+1)(x) / I_nu(x), nu >= 0: the continued fraction 1/(2(nu+1)/x + 1/(2(nu+2)/x + ...)),
    summed from the bottom at depths that double until two agree."""
    def at(n):
        t = mp.mpf(0)
        for k in range(n, 0, -1):
            t = 1 / (2 * (nu + k) / x + t)
        return t
    n = 64
    prev = at(n)
    while True:
        n *= 2
        cur = at(n)
        if abs(cur - prev) <= abs(cur) * mp.mpf(10) ** (5 - mp.mp.dps):
            return cur
        prev = cur


def besseli(nu, x):
    """I_nu(x), x != 0 (x < 0 only for an integer order)."""
    nu, x = mp.mpf(nu), mp.mpf(x)
    if x < 0:
        return (-1) ** int(abs(nu)) * besseli(nu, -x)
    mu = abs(nu)
    v = 1 / (x * (besselk(mu + 1, x) + ratio(mu, x) * besselk(mu, x)))
    if nu < 0 and mu != mp.floor(mu):
        v += 2 / mp.pi * mp.sinpi(mu) * besselk(mu, x)
    return v


FUNCTIONS = {"besinu": besseli, "besknu": besselk}

# (routine, nu, x). The edge of the fast path is 705: the rows at 705 are Boost's, those just above
# it the expansion's.
NEXT_705 = 705.0000000000001
CASES = [
    # Both sides of the edge.
    *[(f, nu, x) for f in ("besinu", "besknu") for nu in (2.5, 50, 160, 1000.5)
      for x in (705, NEXT_705)],
    # Orders 0 and 1 stay with Boost's kernels beyond the edge.
    ("besinu", 0, 710), ("besinu", 1, -712), ("besknu", 0, 706), ("besknu", 1, 720),
    # Where Boost's recurrences lost precision (710 to 740) and then the value (from 740 on).
    ("besknu", 1000, 710), ("besinu", 1000, 710), ("besinu", 2.5, 709), ("besinu", 2.5, 713),
    ("besinu", -0.5, 713), ("besknu", 50, 710), ("besinu", 160, 720), ("besknu", 160, 720),
    ("besinu", -161, 720), ("besknu", -161, 720), ("besinu", 1000.5, 720),
    ("besknu", 1000.5, 745), ("besinu", 1000.5, 746),
    ("besknu", 1000, 750), ("besinu", 1000, 750), ("besknu", 2000, 1000), ("besinu", 2000, 1000),
    ("besknu", 10000, 6627.434193), ("besinu", 10000, 6627.434193),
    ("besknu", 1000.5, 1000.5), ("besinu", -1000.5, 1000.5), ("besknu", 14500, 10000),
    ("besinu", 14500, 10000), ("besinu", 45300.5, 30000), ("besknu", 45300.5, 30000),
    ("besknu", 1508880, 1000000), ("besinu", 1508880, 1000000),
    # Negative orders that are not integers: the K term of I_(-nu) alone, and both terms at once.
    ("besinu", -45300.5, 30000), ("besinu", -1508880.5, 1000000), ("besinu", -1509130.5, 1000000),
    # Integer orders at negative arguments.
    ("besinu", 7000, -5000), ("besinu", 7001, -5000), ("besinu", -7, -709.9068648986496),
    # Subnormal values.
    ("besknu", 160, 745), ("besknu", 75.5, 709.8), ("besknu", -75.5, 711),
    # Orders beyond ten million, where only a narrow band of arguments has a finite value.
    ("besknu", 10562157.5, 7000000), ("besinu", 10562157.5, 7000000),
    ("besinu", -10562157.5, 7000000), ("besknu", 1508879562, 1000000000),
    ("besinu", 1508879562, 1000000000),
    # Values beyond the range of doubles.
    ("besknu", 100000, 50000), ("besinu", 100000, 50000), ("besknu", 0.3, 800),
    ("besinu", 0.3, 800), ("besknu", 2000, 800), ("besinu", 2000, 800), ("besinu", -5000.5, 800),
    ("besinu", -5001.5, 800), ("besinu", 2001, -800), ("besknu", 1000.5, BIG),
    ("besinu", 2.5, BIG), ("besinu", -1, -BIG),
]


def far(name, nu, x):
    """At x = +-DBL_MAX the leading terms of the expansions for a large argument,
    I_nu(x) ~ e^|x| / sqrt(2 pi |x|) (times (-1)^n for x < 0) and K_nu(x) ~ sqrt(pi / (2x)) e^-x,
    which are beyond the range of doubles by a factor e^(10^308)."""
    x = mp.mpf(x)
    if name == "besknu":
        return mp.sqrt(mp.pi / (2 * x)) * mp.exp(-x)
    sign = (-1) ** int(abs(nu)) if x < 0 else 1
    return sign * mp.exp(abs(x)) / mp.sqrt(2 * mp.pi * abs(x))


def condition(f, nu, x, v):
    """|x df/dx| + |nu df/dnu| over |f|; at x < 0 (integer orders) that of I_nu(|x|), whose value
    it is but for the sign, and which has a derivative in nu."""
    nu, x = mp.mpf(nu), abs(mp.mpf(x))
    v = f(nu, x)
    dx = mp.diff(lambda t: f(nu, t), x)
    dnu = mp.diff(lambda n: f(n, x), nu) if nu != 0 else 0
    return (abs(x * dx) + abs(nu * dnu)) / abs(v)


def cross_check(name, nu, x, v):
    """mpmath's own functions must agree wherever they are quick and settled (the same at 40 and
    at 60 digits: for orders that are not integers its besselk subtracts two I's and can lose
    every digit)."""
    if abs(x) > 2000 or abs(nu) > 3000 or abs(x) >= BIG:
        return 0
    theirs = []
    for dps in (40, 60):
        with mp.workdps(dps):
            theirs.append((mp.besseli if name == "besinu" else mp.besselk)(nu, x))
    if abs(theirs[0] - theirs[1]) > abs(theirs[1]) * mp.mpf(10) ** -30:
        return 0
    assert abs(theirs[1] - v) <= abs(v) * mp.mpf(10) ** -30, (name, nu, x, v, theirs[1])
    return 1


def number(v):
    if abs(v) > DBL_MAX:
        return "inf" if v > 0 else "-inf"
    if abs(v) < DENORM_MIN / 2:
        return "0.0" if v > 0 else "-0.0"
    return mp.nstr(v, 17, strip_zeros=False, min_fixed=1, max_fixed=0)


def main():
    out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "bessel_ik_reference.inc")
    with open(out, "w") as f:
        f.write("// Generated by tools/refgen/bessel_ik_reference.py (mpmath, 40 digits).\n")
        f.write("// {routine, nu, x, value, condition in nu and x}\n")
        checked = 0
        for name, nu, x in CASES:
            fn = FUNCTIONS[name]
            v = fn(nu, x) if abs(x) < BIG else far(name, nu, x)
            checked += cross_check(name, nu, x, v)
            in_range = DENORM_MIN / 2 <= abs(v) <= DBL_MAX
            c = mp.nstr(condition(fn, nu, x, v), 3) if in_range else "0.0"
            xs = "DBL_MAX" if x == BIG else ("-DBL_MAX" if x == -BIG else repr(float(x)))
            f.write(f'{{"{name}", {float(nu)!r}, {xs}, {number(v)}, {c}}},\n')
    print(f"{len(CASES)} cases, {checked} of them also by mpmath's besseli or besselk")


if __name__ == "__main__":
    main()
