#!/usr/bin/python3
"""Reference solutions for the tests of the hybrid method, from Debian's MINPACK (libminpack1).

Run with Debian's interpreter:
    /usr/bin/python3 tools/refgen/hybrd_reference.py > tools/refgen/hybrd_reference.inc

Each system is solved by MINPACK's HYBRD with the settings of HYBRD1 (xtol = tol, maxfev 200(n+1),
ml = mu = n - 1, epsfcn 0, mode 2 with diag 1, factor 100, nprint 0), the functions written here and
in tests/equations/minpack/hybrd_systems.h with the same operations in the same order, so that both
sides evaluate the same doubles. The info written is MINPACK's minus 1 (our numbering: 0 converged,
1 evaluation limit, 2 xtol too small, 3 and 4 no progress); the evaluation count is the number of
calls of the function. Most systems are the test problems of More, Garbow and Hillstrom (ACM TOMS 7,
1981) that MINPACK's own test driver for HYBRD uses.
"""
import ctypes
import math

lib = ctypes.CDLL('libminpack.so.1')
P = ctypes.POINTER
FCN = ctypes.CFUNCTYPE(None, P(ctypes.c_int), P(ctypes.c_double), P(ctypes.c_double),
                       P(ctypes.c_int))


def hybrd(f, x0, tol):
    n = len(x0)
    x = (ctypes.c_double * n)(*x0)
    fvec = (ctypes.c_double * n)()
    calls = [0]

    def callback(pn, px, pf, piflag):
        calls[0] += 1
        v = f([px[i] for i in range(n)])
        for i in range(n):
            pf[i] = v[i]

    cb = FCN(callback)

    def i(v):
        return ctypes.byref(ctypes.c_int(v))

    def d(v):
        return ctypes.byref(ctypes.c_double(v))

    diag = (ctypes.c_double * n)(*([1.0] * n))
    info, nfev = ctypes.c_int(), ctypes.c_int()
    lr = n * (n + 1) // 2
    fjac = (ctypes.c_double * (n * n))()
    r = (ctypes.c_double * lr)()
    qtf = (ctypes.c_double * n)()
    wa = [(ctypes.c_double * n)() for _ in range(4)]
    lib.hybrd_(cb, i(n), x, fvec, d(tol), i(200 * (n + 1)), i(n - 1), i(n - 1), d(0.0), diag,
               i(2), d(100.0), i(0), ctypes.byref(info), ctypes.byref(nfev), fjac, i(n), r,
               i(lr), qtf, *wa)
    return list(x), list(fvec), info.value - 1, calls[0]


def rosenbrock(x):
    return [10.0 * (x[1] - x[0] * x[0]), 1.0 - x[0]]


def powell_singular(x):
    return [x[0] + 10.0 * x[1],
            math.sqrt(5.0) * (x[2] - x[3]),
            (x[1] - 2.0 * x[2]) * (x[1] - 2.0 * x[2]),
            math.sqrt(10.0) * ((x[0] - x[3]) * (x[0] - x[3]))]


def powell_badly_scaled(x):
    return [1e4 * x[0] * x[1] - 1.0, math.exp(-x[0]) + math.exp(-x[1]) - 1.0001]


def wood(x):
    t1 = x[1] - x[0] * x[0]
    t2 = x[3] - x[2] * x[2]
    return [-200.0 * x[0] * t1 - (1.0 - x[0]),
            200.0 * t1 + 20.2 * (x[1] - 1.0) + 19.8 * (x[3] - 1.0),
            -180.0 * x[2] * t2 - (1.0 - x[2]),
            180.0 * t2 + 20.2 * (x[3] - 1.0) + 19.8 * (x[1] - 1.0)]


def helical_valley(x):
    tpi = 8.0 * math.atan(1.0)
    t1 = math.copysign(0.25, x[1])
    if x[0] > 0.0:
        t1 = math.atan(x[1] / x[0]) / tpi
    if x[0] < 0.0:
        t1 = math.atan(x[1] / x[0]) / tpi + 0.5
    t2 = math.sqrt(x[0] * x[0] + x[1] * x[1])
    return [10.0 * (x[2] - 10.0 * t1), 10.0 * (t2 - 1.0), x[2]]


def brown_almost_linear(x):
    n = len(x)
    s = 0.0
    p = 1.0
    for v in x:
        s += v
        p *= v
    return [x[k] + s - (n + 1.0) for k in range(n - 1)] + [p - 1.0]


def discrete_boundary(x):
    n = len(x)
    h = 1.0 / (n + 1.0)
    out = []
    for k in range(n):
        t = (k + 1.0) * h
        left = x[k - 1] if k > 0 else 0.0
        right = x[k + 1] if k < n - 1 else 0.0
        c = x[k] + t + 1.0
        out.append(2.0 * x[k] - left - right + h * h * (c * c * c) / 2.0)
    return out


def trigonometric(x):
    n = len(x)
    s = 0.0
    for v in x:
        s += math.cos(v)
    return [n - s + (k + 1.0) * (1.0 - math.cos(x[k])) - math.sin(x[k]) for k in range(n)]


def broyden_tridiagonal(x):
    n = len(x)
    out = []
    for k in range(n):
        left = x[k - 1] if k > 0 else 0.0
        right = x[k + 1] if k < n - 1 else 0.0
        out.append((3.0 - 2.0 * x[k]) * x[k] - left - 2.0 * right + 1.0)
    return out


def broyden_banded(x):
    n = len(x)
    out = []
    for k in range(n):
        s = 0.0
        for j in range(max(0, k - 5), min(n, k + 2)):
            if j != k:
                s += x[j] * (1.0 + x[j])
        out.append(x[k] * (2.0 + 5.0 * (x[k] * x[k])) + 1.0 - s)
    return out


def freudenstein_roth(x):
    return [-13.0 + x[0] + ((5.0 - x[1]) * x[1] - 2.0) * x[1],
            -29.0 + x[0] + ((x[1] + 1.0) * x[1] - 14.0) * x[1]]


def circle_line(x):
    return [x[0] * x[0] + x[1] * x[1] - 4.0, x[0] - x[1]]


def square_minus_two(x):
    return [x[0] * x[0] - 2.0]


def square_plus_one(x):
    return [x[0] * x[0] + 1.0]


def decaying_exp(x):
    return [math.exp(-x[0])]


def dottie(x):
    return [math.cos(x[0]) - x[0]]


SYSTEMS = [
    # (name in the C++ table, function, start)
    ('rosenbrock', rosenbrock, [-1.2, 1.0]),
    ('powell_singular', powell_singular, [3.0, -1.0, 0.0, 1.0]),
    ('powell_badly_scaled', powell_badly_scaled, [0.0, 1.0]),
    ('wood', wood, [-3.0, -1.0, -3.0, -1.0]),
    ('helical_valley', helical_valley, [-1.0, 0.0, 0.0]),
    ('brown_almost_linear', brown_almost_linear, [0.5] * 10),
    ('discrete_boundary', discrete_boundary,
     [(k / 11.0) * (k / 11.0 - 1.0) for k in range(1, 11)]),
    ('trigonometric', trigonometric, [0.1] * 10),
    ('broyden_tridiagonal', broyden_tridiagonal, [-1.0] * 10),
    ('broyden_banded', broyden_banded, [-1.0] * 10),
    ('freudenstein_roth', freudenstein_roth, [0.5, -2.0]),
    ('circle_line', circle_line, [1.0, 0.5]),
    ('square_minus_two', square_minus_two, [3.0]),
    ('square_plus_one', square_plus_one, [3.0]),
    ('decaying_exp', decaying_exp, [0.0]),
    ('dottie', dottie, [1.0]),
]

CASES = [
    # (what, system, tol)
    ('Rosenbrock converges to (1, 1)', 'rosenbrock', 1e-10),
    ('Powell singular converges to 0 (singular Jacobian there)', 'powell_singular', 1e-10),
    ('Powell badly scaled converges', 'powell_badly_scaled', 1e-10),
    ('Wood converges to (1, 1, 1, 1)', 'wood', 1e-10),
    ('helical valley converges to (1, 0, 0)', 'helical_valley', 1e-10),
    ('Brown almost-linear, n = 10', 'brown_almost_linear', 1e-10),
    ('discrete boundary value, n = 10', 'discrete_boundary', 1e-10),
    ('trigonometric, n = 10', 'trigonometric', 1e-10),
    ('Broyden tridiagonal, n = 10', 'broyden_tridiagonal', 1e-10),
    ('Broyden banded, n = 10', 'broyden_banded', 1e-10),
    ('circle and line meet at (sqrt 2, sqrt 2)', 'circle_line', 1e-10),
    ('the cosine fixed point', 'dottie', 1e-10),
    ('info 1: the zero of exp(-x) lies at infinity', 'decaying_exp', 1e-10),
    ('info 2: tol 0 asks more than x^2 - 2 can give', 'square_minus_two', 0.0),
    ('info 3: Freudenstein-Roth stalls at a local minimum', 'freudenstein_roth', 1e-10),
    ('info 4: x^2 + 1 has no real zero', 'square_plus_one', 1e-10),
]


def fmt(values):
    return '{' + ', '.join(repr(float(v)) for v in values) + '}'


def main():
    systems = {name: (f, x0) for name, f, x0 in SYSTEMS}
    print('// Generated by tools/refgen/hybrd_reference.py (Debian libminpack1); do not edit.')
    print('// {what, system, start, tol, info, evaluations, x, fvec}')
    print('const hybrd_reference hybrd_cases[] = {')
    for what, name, tol in CASES:
        f, x0 = systems[name]
        x, fvec, info, calls = hybrd(f, x0, tol)
        print('    {"%s", %s,\n     %s, %r, %d, %d,\n     %s,\n     %s},'
              % (what, name, fmt(x0), tol, info, calls, fmt(x), fmt(fvec)))
    print('};')


if __name__ == '__main__':
    main()
