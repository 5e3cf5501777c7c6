#!/usr/bin/python3
"""Reference values for the tests of the hybrid method's step routines, from Debian's MINPACK.

Run with Debian's interpreter:
    /usr/bin/python3 tools/refgen/hybrd_steps.py > tools/refgen/hybrd_steps_ref.inc

MINPACK's Fortran DOGLEG, QFORM, R1UPDT, R1MPYQ and FDJAC1 are called through ctypes: DOGLEG in each
of its three regimes (the Gauss-Newton step inside the region, the scaled gradient step when the
Cauchy point lies outside, the dogleg between) and with a zero diagonal element; QFORM on the
factors that QRFAC leaves, square and tall; R1UPDT on square and trapezoidal matrices, once with an
update that makes the matrix singular; R1MPYQ with the rotations R1UPDT encoded; FDJAC1 on a dense
and on a banded Jacobian. Values are written with repr, which gives back the same double.
"""
import ctypes
import math

from hybrd_reference import broyden_tridiagonal

lib = ctypes.CDLL('libminpack.so.1')
P = ctypes.POINTER


def dbl(values):
    return (ctypes.c_double * max(1, len(values)))(*values)


def ip(v):
    return ctypes.byref(ctypes.c_int(v))


def dp(v):
    return ctypes.byref(ctypes.c_double(v))


def fmt(values):
    return '{' + ', '.join(repr(float(v)) for v in values) + '}'


def dogleg(n, r, diag, qtb, delta):
    x = dbl([0.0] * n)
    lib.dogleg_(ip(n), dbl(r), ip(len(r)), dbl(diag), dbl(qtb), dp(delta), x, dbl([0.0] * n),
                dbl([0.0] * n))
    return list(x)[:n]


def qrfac(m, n, a):
    arr = dbl(a)
    rdiag, acnorm, wa = dbl([0.0] * n), dbl([0.0] * n), dbl([0.0] * n)
    ipvt = (ctypes.c_int * 1)()
    lib.qrfac_(ip(m), ip(n), arr, ip(m), ip(0), ipvt, ip(1), rdiag, acnorm, wa)
    return list(arr)[:m * n]


def qform(m, n, q_in):
    """q_in: m x n factored matrix (lda m); Q is m x m, so the array is padded to m x m."""
    q = dbl(q_in + [0.0] * (m * m - len(q_in)))
    lib.qform_(ip(m), ip(n), q, ip(m), dbl([0.0] * m))
    return list(q)[:m * m]


def r1updt(m, n, s, u, v):
    s_arr, v_arr, w_arr = dbl(s), dbl(v), dbl([0.0] * m)
    sing = ctypes.c_int(0)
    lib.r1updt_(ip(m), ip(n), s_arr, ip(len(s)), dbl(u), v_arr, w_arr, ctypes.byref(sing))
    return list(s_arr)[:len(s)], list(v_arr)[:n], list(w_arr)[:m], sing.value != 0


def r1mpyq(m, n, a, v, w):
    arr = dbl(a)
    lib.r1mpyq_(ip(m), ip(n), arr, ip(m), dbl(v), dbl(w))
    return list(arr)[:m * n]


FCN = ctypes.CFUNCTYPE(None, P(ctypes.c_int), P(ctypes.c_double), P(ctypes.c_double),
                       P(ctypes.c_int))


def fdjac1(x0, ml, mu, epsfcn):
    n = len(x0)

    def cb(pn, px, pf, piflag):
        v = broyden_tridiagonal([px[i] for i in range(n)])
        for i in range(n):
            pf[i] = v[i]

    c = FCN(cb)
    x = dbl(x0)
    fvec = dbl(broyden_tridiagonal(x0))
    fjac = dbl([0.0] * (n * n))
    iflag = ctypes.c_int(1)
    lib.fdjac1_(c, ip(n), x, fvec, fjac, ip(n), ctypes.byref(iflag), ip(ml), ip(mu), dp(epsfcn),
                dbl([0.0] * n), dbl([0.0] * n))
    return list(fjac)[:n * n]


# Packed upper triangles, row by row.
R3 = [2.0, 0.5, -1.0, 1.5, 0.25, 3.0]
R3_SINGULAR = [2.0, 0.5, -1.0, 0.0, 0.25, 3.0]
DOGLEG_CASES = [
    ('Gauss-Newton step inside the region', 3, R3, [1.0, 2.0, 0.5], [1.0, -2.0, 3.0], 100.0),
    ('Cauchy point outside: a scaled gradient step', 3, R3, [1.0, 2.0, 0.5], [1.0, -2.0, 3.0], 0.05),
    ('dogleg between the Cauchy and the Gauss-Newton point', 3, R3, [1.0, 2.0, 0.5],
     [1.0, -2.0, 3.0], 0.9),
    ('zero diagonal element of R', 3, R3_SINGULAR, [1.0, 1.0, 1.0], [1.0, -2.0, 3.0], 1e20),
    ('zero diagonal element, region smaller than the step', 3, R3_SINGULAR, [1.0, 1.0, 1.0],
     [1.0, -2.0, 3.0], 2.0),
    ('qtb = 0 gives the zero step', 3, R3, [1.0, 2.0, 0.5], [0.0, 0.0, 0.0], 1.0),
    ('n = 1', 1, [4.0], [2.0], [-3.0], 0.1),
]

A33 = [4.0, -2.0, 1.0, 3.0, 6.0, -1.0, 2.0, 1.0, 5.0]
A42 = [2.0, -1.0, 0.5, 3.0, 1.0, 4.0, -2.0, 0.25]
QFORM_CASES = [
    ('3 x 3 from QRFAC', 3, 3, qrfac(3, 3, A33)),
    ('4 x 2 from QRFAC: columns 3 and 4 from the identity', 4, 2, qrfac(4, 2, A42)),
]

# Lower trapezoids stored by columns from the diagonal down.
S33 = [2.0, 0.5, -1.0, 1.5, 0.25, 3.0]
S43 = [2.0, 0.5, -1.0, 0.75, 1.5, 0.25, -0.5, 3.0, 1.25]
R1UPDT_CASES = [
    ('3 x 3', 3, 3, S33, [1.0, -0.5, 2.0], [0.3, -1.2, 0.7]),
    ('4 x 3 trapezoid', 4, 3, S43, [1.0, -0.5, 2.0, 0.25], [0.3, -1.2, 0.7]),
    ('v with a zero component', 3, 3, S33, [1.0, -0.5, 2.0], [0.0, -1.2, 0.7]),
    ('update that makes S singular', 2, 2, [1.0, 0.0, 1.0], [-1.0, 0.0], [1.0, 0.0]),
    ('large cotangents: codes 1/c', 3, 3, S33, [1.0, 1.0, 1.0], [5.0, 1e-3, 1e-3]),
    ('n = 1', 3, 1, [2.0, 1.0, -1.0], [0.5, 0.5, 0.5], [2.0]),
]

TRI5 = [-1.0, 0.5, 0.0, 2.0, -0.25]
FDJAC_CASES = [
    ('dense', TRI5, 4, 4, 0.0),
    ('banded ml = mu = 1', TRI5, 1, 1, 0.0),
    ('banded ml = 0, mu = 1', TRI5, 0, 1, 0.0),
    ('dense by width though the band leaves elements out (n = 3, ml = mu = 1)',
     [0.5, -1.0, 2.0], 1, 1, 0.0),
    ('epsfcn above the precision', TRI5, 4, 4, 1e-10),
]


def main():
    print('// Generated by tools/refgen/hybrd_steps.py (Debian libminpack1); do not edit.')
    print('// {what, n, r (packed rows), diag, qtb, delta, x}')
    print('const dogleg_reference dogleg_cases[] = {')
    for what, n, r, diag, qtb, delta in DOGLEG_CASES:
        print('    {"%s", %d, %s, %s, %s, %r,\n     %s},'
              % (what, n, fmt(r), fmt(diag), fmt(qtb), delta, fmt(dogleg(n, r, diag, qtb, delta))))
    print('};')
    print('// {what, m, n, factored (m x n), q (m x m)}')
    print('const qform_reference qform_cases[] = {')
    for what, m, n, fac in QFORM_CASES:
        print('    {"%s", %d, %d,\n     %s,\n     %s},' % (what, m, n, fmt(fac), fmt(qform(m, n, fac))))
    print('};')
    print('// {what, m, n, s, u, v, s after, v after, w, sing, a (m x n), a·Q}')
    print('const r1updt_reference r1updt_cases[] = {')
    for what, m, n, s, u, v in R1UPDT_CASES:
        s2, v2, w2, sing = r1updt(m, n, s, u, v)
        a = [math.sin(1.0 + 0.7 * i) for i in range(m * n)]
        print('    {"%s", %d, %d, %s, %s, %s,\n     %s,\n     %s,\n     %s, %s,\n     %s,\n     %s},'
              % (what, m, n, fmt(s), fmt(u), fmt(v), fmt(s2), fmt(v2), fmt(w2),
                 'true' if sing else 'false', fmt(a), fmt(r1mpyq(m, n, a, v2, w2[:n]))))
    print('};')
    print('// {what, x, ml, mu, epsfcn, fjac (n x n)}')
    print('const fdjac1_reference fdjac1_cases[] = {')
    for what, x, ml, mu, epsfcn in FDJAC_CASES:
        print('    {"%s", %s, %d, %d, %r,\n     %s},'
              % (what, fmt(x), ml, mu, epsfcn, fmt(fdjac1(x, ml, mu, epsfcn))))
    print('};')


if __name__ == '__main__':
    main()
