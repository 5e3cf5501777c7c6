#!/usr/bin/python3
"""Reference values for the real and complex elementary functions of library/elementary, computed
with mpmath at 60 significant digits and rounded once to the nearest double.

Writes elementary_functions.inc (real functions), complex_functions.inc (complex functions) and
complex_powers.inc (cpow), C++ initializer rows read by tests/elementary. Run with Debian's
/usr/bin/python3 (python3-mpmath):

    /usr/bin/python3 tools/refgen/elementary_functions.py
"""
import math
import os

import mpmath
from mpmath import mp, mpf, mpc

mp.dps = 60
here = os.path.dirname(os.path.abspath(__file__))


def d(v):
    """The double nearest to an mpmath real, written so that C++ reads it back exactly."""
    f = float(mpf(v))
    if math.isinf(f):
        return ("-" if f < 0 else "") + "INFINITY"
    return repr(f)


def x(v):
    """A double argument, written exactly."""
    return repr(float(v))


real_rows = []


def real(name, fn, *args):
    real_rows.append('{"%s", %s, %s},' % (name, ", ".join(x(a) for a in args) if len(args) == 2
                                          else x(args[0]) + ", 0.0", d(fn(*[mpf(a) for a in args]))))


# n! for every n the table holds.
for n in range(171):
    real("factorial", lambda v: mpmath.factorial(v), n)

for v in [-0.9, -0.75, -0.5, -1e-5, 1e-20, 1e-10, 1e-5, 0.3, 0.75, 0.7500000000000001, 2.0, 1e10,
          1e300]:
    real("sqrt1pm1", lambda t: mpmath.sqrt(1 + t) - 1, v)

for a, b in [(0.5, 2.0), (1.0000001, 3.0), (2.0, 1e-10), (0.999, 0.001), (1.5, 0.1), (10.0, 300.0),
             (1e-5, 0.5), (3.0, -2.0), (-2.0, 3.0), (-2.0, 2.0), (-1.0000001, 2.0), (-8.0, -3.0),
             (0.5, 1000.0), (7.0, 0.25)]:
    real("powm1", lambda s, t: mpmath.power(s, t) - 1, a, b)

pi_args = [0.1, 0.25, 0.3, 1.0 / 3.0, 0.49, 0.75, 1.25, 1.7, 2.5, 3.3, -0.3, -1.25, 1e-300,
           12345.678, 2147483648.25, 2147483649.5, -2147483649.5, 2147483649.125,
           2251799813685248.5, 2251799813685249.5, 4503599627370497.0]
for v in pi_args:
    real("sin_pi", lambda t: mpmath.sinpi(t), v)
for v in pi_args + [2147483649.0, 9007199254740990.0, 1e300]:
    real("cos_pi", lambda t: mpmath.cospi(t), v)

complex_rows = []
power_rows = []


def cplx(name, fn, re, im, tolerance):
    """A row {function, Re z, Im z, Re f, Im f, tolerance}: the tolerance bounds |computed - f| in
    units of DBL_EPSILON * |f|."""
    w = fn(mpc(mpf(re), mpf(im)))
    complex_rows.append('{"%s", %s, %s, %s, %s, %s},' % (name, x(re), x(im), d(w.real), d(w.imag),
                                                          tolerance))


cbrt = lambda z: mpmath.cbrt(z)  # principal branch: exp(log(z) / 3)
for re, im in [(-8.0, 0.0), (8.0, 0.0), (1.0, 1.0), (-1.0, -1.0), (0.0, 27.0), (0.0, -27.0),
               (3.0, -4.0), (1e-300, 1e-300), (1e300, -1e300), (1.7e308, 1.7e308),
               (-1.7e308, 1e308), (1e-320, 0.0)]:
    cplx("ccbrt", cbrt, re, im, 4)

for re, im in [(1e-17, 0.0), (0.25, 0.0), (-0.25, 0.0), (0.1, 0.2), (-0.3, 0.35), (0.4999, 0.0),
               (1.0, 0.0), (1.0, 1.0), (-2.0, 3.0), (1e-10, -1e-10), (0.0, 0.5), (0.0, 1e-8),
               (-1e-9, 3.0)]:
    cplx("cexpm1", lambda z: mpmath.expm1(z), re, im, 4)

for re, im in [(1e-10, 0.0), (0.3, 0.0), (-0.3, 0.0), (0.1, 0.2), (-0.2, -0.3), (0.375, 0.0),
               (0.376, 0.0), (1.0, 1.0), (-1.0, 1e-10), (-1.5, 0.0), (-0.5, -0.5), (2.0, -3.0),
               (-2e-9, 6.3e-5), (1e-200, 1e-200)]:
    cplx("clog1p", lambda z: mpmath.log1p(z), re, im, 4)

for re, im in [(0.7, 0.3), (0.001, 0.0), (1e-9, 0.0), (-1e-9, 0.0), (1e-6, 1e-6), (1e-5, -2e-6),
               (0.5, 0.0), (1.0, 2.0), (-2.0, 0.5), (1.5707963267948966, 0.0), (0.0, 1e-7),
               (0.0, 0.3), (100.0, 0.001), (3.141592653589793, 1e-6), (1e-6, 0.9999999e-6),
               (1.0, 350.0), (2e-6, 2e-6)]:
    cplx("ccot", lambda z: mpmath.cot(z), re, im, 4)
# Near a non-zero multiple of pi the series reduces 2x by the double nearest pi, whose error
# (1.2e-16 per multiple) is large against a small remainder rho: here rho = -5.3e-6 and m = 2, so
# the denominator rho^2/2 carries a relative error of about 2 * 2.4e-16 / 5.3e-6 = 9e-11.
cplx("ccot", lambda z: mpmath.cot(z), 3.14159, 0.0, 5e5)

# The C99 pass-throughs: two points each, enough to show each entry point reaches its own function.
c99 = {
    "csqrt": mpmath.sqrt, "cexp": mpmath.exp, "clog": mpmath.log, "ccos": mpmath.cos,
    "csin": mpmath.sin, "ctan": mpmath.tan, "cacos": mpmath.acos, "casin": mpmath.asin,
    "catan": mpmath.atan, "ccosh": mpmath.cosh, "csinh": mpmath.sinh, "ctanh": mpmath.tanh,
    "cacosh": mpmath.acosh, "casinh": mpmath.asinh, "catanh": mpmath.atanh,
}
for name, fn in c99.items():
    for re, im in [(0.5, 0.25), (-1.5, -2.0)]:
        cplx(name, fn, re, im, 4)

# Complex powers (cpow): {Re z, Im z, Re w, Im w, Re z^w, Im z^w}.
for re, im, wr, wi in [(1.0, 2.0, 0.5, -1.0), (-2.0, 0.5, 3.0, 0.0), (0.0, 1.0, 2.0, 0.0),
                       (1.5, -0.5, -2.0, 0.0), (3.0, 4.0, 0.5, 0.0), (2.0, 0.0, -3.0, 0.0)]:
    w = mpmath.power(mpc(re, im), mpc(wr, wi))
    power_rows.append('{%s, %s, %s, %s, %s, %s},' % (x(re), x(im), x(wr), x(wi), d(w.real),
                                                     d(w.imag)))

header = "// Generated by tools/refgen/elementary_functions.py (mpmath %s, 60 digits); do not edit.\n" % (
    mpmath.__version__)
with open(os.path.join(here, "elementary_functions.inc"), "w") as f:
    f.write(header + "// {function, x, y (or 0), f rounded to double}\n")
    f.write("\n".join(real_rows) + "\n")
with open(os.path.join(here, "complex_functions.inc"), "w") as f:
    f.write(header + "// {function, Re z, Im z, Re f, Im f, tolerance in DBL_EPSILON * |f|}\n")
    f.write("\n".join(complex_rows) + "\n")
with open(os.path.join(here, "complex_powers.inc"), "w") as f:
    f.write(header + "// {Re z, Im z, Re w, Im w, Re z^w, Im z^w}\n")
    f.write("\n".join(power_rows) + "\n")
