#!/usr/bin/python3
"""Reference values of J, Y, I and K of real order at tiny arguments, of J and Y at large orders
where they are beyond the range of doubles, and of J and Y beyond DBL_MAX/pi, for
tests/special_functions/special_functions_test.cpp. Writes bessel_tiny_reference.inc beside this
script:

    /usr/bin/python3 tools/refgen/bessel_tiny_reference.py

At x below 1e-100 the values come from the series about 0 summed here at 60 digits (more where
the order is near 0 or near an integer, where Y and K cancel):
  J_nu(x), I_nu(x) = sum_k (-+1)^k (x/2)^(2k+nu) / (k! Gamma(k+nu+1)), with J_-n = (-1)^n J_n,
                     I_-n = I_n for the integers;
  Y_nu = (J_nu cos(nu pi) - J_-nu) / sin(nu pi),  K_nu = pi/2 (I_-nu - I_nu) / sin(nu pi),
and at the integer orders mpmath's bessely and besselk. The rows at large orders take mpmath's
besselj and bessely, whose exponents are not bounded, and so do the rows beyond DBL_MAX/pi.

Each row is {routine, nu, x, value}: the double nearest the value, an infinity (signed) beyond the
largest double, and a zero (signed) below half the smallest subnormal.
"""
import math
import os

import mpmath as mp

DENORM_MIN = mp.mpf(2) ** -1074
DBL_MAX_VALUE = 1.7976931348623157e308


def series(nu, x, sign):
    h = x / 2
    total = mp.mpf(0)
    k = 0
    while True:
        t = mp.power(h, 2 * k + nu) * sign ** k * mp.rgamma(k + nu + 1) / mp.factorial(k)
        total += t
        if k > 3 and abs(t) <= abs(total) * mp.mpf(2) ** (-mp.mp.prec - 10):
            return total
        k += 1


def value(name, nu, x):
    extra = 0
    if nu != 0 and abs(nu) < 1e-3:
        extra = int(-math.log10(abs(nu))) + 10
    if 0 < abs(nu - round(nu)) < 1e-3:
        extra = max(extra, int(-math.log10(abs(nu - round(nu)))) + 10)
    with mp.workdps(60 + extra):
        n, X = mp.mpf(nu), mp.mpf(x)
        integer = nu == math.floor(nu)
        if name in ONE_ARGUMENT:
            name, n = ONE_ARGUMENT[name]
        if x > 1e-100 or x < 0:  # the large orders and the arguments beyond DBL_MAX/pi
            f = {"besjnu": mp.besselj, "besynu": mp.bessely}[name]
            if x < 0:  # J_n(-x) = (-1)^n J_n(x)
                return (-1) ** int(n) * f(n, -X)
            return f(n, X)
        if name in ("besjnu", "besinu"):
            s = -1 if name == "besjnu" else 1
            if integer and nu < 0:
                return (s if int(-nu) % 2 else 1) * series(-n, X, s)
            return series(n, X, s)
        if integer:
            return {"besynu": mp.bessely, "besknu": mp.besselk, "besy0": mp.bessely}[name](int(nu), X)
        if name == "besynu":
            return (series(n, X, -1) * mp.cospi(n) - series(-n, X, -1)) / mp.sinpi(n)
        return mp.pi / 2 * (series(-n, X, 1) - series(n, X, 1)) / mp.sinpi(n)


def nearest_double(v):
    if v == 0:
        return 0.0
    a = abs(v)
    if a >= mp.mpf(2) ** 1024 * (1 - mp.mpf(2) ** -54):
        return math.copysign(math.inf, v)
    if a <= DENORM_MIN / 2:
        return math.copysign(0.0, v)
    e = int(mp.floor(mp.log(a, 2)))
    q = max(e - 52, -1074)
    return float(mp.nint(v / mp.mpf(2) ** q) * mp.mpf(2) ** q)


ONE_ARGUMENT = {"besj0": ("besjnu", 0), "besj1": ("besjnu", 1), "besy0": ("besynu", 0),
                "besy1": ("besynu", 1)}
HUGE = [6e307, 1e308, 1.7976931348623157e308]
HANKEL = [("besj0", 0), ("besj1", 0), ("besy0", 0), ("besy1", 0), ("besjnu", 2.5), ("besjnu", -7.0),
          ("besjnu", 1000000.5), ("besynu", 0.5), ("besynu", -3.0), ("besynu", 2000.25)]
# Beyond DBL_MAX/pi where the value lies far below its amplitude sqrt(2/(pi x)) (x - phi near a
# multiple of pi/2) or where nu/2 + 1/4 is not a double: a phase x - phi carried in doubles is off
# by up to some hundred units of the value there.
HANKEL_NEAR_ZEROS = [("besjnu", -0.1, float.fromhex("0x1.fa788589d81d3p+1023")),
                     ("besjnu", 31.622776601683793, 1e308),
                     ("besjnu", 0.42024962561467866, float.fromhex("0x1.59e7562c9dbf6p+1022")),
                     ("besynu", 31.622776601683793, float.fromhex("0x1.fffffffffffffp+1023")),
                     ("besynu", -3.1622776601683795, float.fromhex("0x1.fa788589d81d3p+1023")),
                     ("besynu", 133352143.2163324, 1e308),
                     ("besj1", 0, float.fromhex("0x1.acc4ed91452dcp+1023"))]
TINY = [5e-324, 1.5e-323, 1e-310, 3e-308, 1e-300, 1e-250, 1e-200, 2e-160]
ORDERS = [0.5, -0.5, 1.5, -1.5, 2.5, -2.5, 0.1, -0.1, 1e-10, -0.75, 1.7, -1.3, 0.25,
          -0.9999999999999999, 64.5, -64.5, 0, 1, -1, -2, -3]
LARGE = [("besjnu", 1e6, 1.0), ("besjnu", -5623.5, 891.25), ("besjnu", -31622.5, 891.25),
         ("besjnu", -31623.0, 891.25), ("besjnu", 31623.0, -891.25), ("besjnu", 20000.5, 1000.0),
         ("besynu", -5623.5, 891.25), ("besynu", -5622.5, 891.25), ("besynu", -5624.25, 891.25),
         ("besynu", -31623.0, 891.25), ("besynu", 1e5, 10.0), ("besynu", 20000.5, 1000.0)]


def main():
    rows = []
    for name in ("besjnu", "besynu", "besinu", "besknu"):
        for nu in ORDERS:
            for x in TINY:
                rows.append((name, nu, x))
    for x in (5e-324, 1.5e-323, 7e-323, 1e-315, 2e-310):
        rows.append(("besy0", 0, x))
    for x in (1e-100, 1e-50, 1e-17):  # Y of negative odd orders below the double epsilon
        rows.append(("besynu", -1, x))
        rows.append(("besynu", -3, x))
    rows += LARGE
    for name, nu in HANKEL:
        for x in HUGE:
            rows.append((name, nu, x))
    rows += [("besj1", 0, -1.2e308), ("besjnu", -7.0, -1.2e308), ("besj0", 0, -DBL_MAX_VALUE)]
    rows += HANKEL_NEAR_ZEROS
    here = os.path.dirname(os.path.abspath(__file__))
    with open(os.path.join(here, "bessel_tiny_reference.inc"), "w") as out:
        out.write("// Generated by tools/refgen/bessel_tiny_reference.py (mpmath, 60 digits).\n")
        out.write("// {routine, nu, x, value}\n")
        for name, nu, x in rows:
            v = nearest_double(value(name, nu, x))
            out.write('{"%s", %r, %r, %s},\n' % (name, float(nu), float(x), c_double(v)))


def c_double(v):
    if math.isinf(v):
        return "inf" if v > 0 else "-inf"
    if v == 0:
        return "-0.0" if math.copysign(1, v) < 0 else "0.0"
    return repr(v)


if __name__ == "__main__":
    main()
