#!/usr/bin/python3
"""Reference results of MINPACK's least-squares routines for the LMDIF family's tests.

Run with Debian's interpreter; it calls Debian's libminpack1 (the Fortran MINPACK) through ctypes:
    /usr/bin/python3 tools/refgen/lmdif_reference.py > tools/refgen/lmdif_reference.inc

Three tables:
- lmpar_cases / qrsolv_cases: a matrix factored by MINPACK's QRFAC (with pivoting), a scaling
  vector, Q^T b, a step bound and a starting parameter, with what MINPACK's LMPAR (or QRSOLV for a
  given diagonal) returns: par, x, sdiag and the whole of r afterwards.
- lmdif1_cases: test problems of More, Garbow and Hillstrom ("Testing unconstrained optimization
  software", ACM TOMS 7, 1981) and two fits, solved by MINPACK's LMDIF with LMDIF1's settings
  (ftol = xtol = tol, gtol 0, maxfev 200(n+1), epsfcn 0, mode 1, factor 100): the published info,
  the number of evaluations, x and the norm of the residuals.
- lmdif_cases: LMDIF itself with other settings (progress reports, a supplied scaling, a low
  evaluation limit, a positive gtol, epsfcn, factor), also counting the report calls (iflag 0).
The problem functions are written here and, independently, in
tests/equations/minpack/lmdif_problems.h; both from the paper's definitions.
"""
import ctypes
import math
import random
import sys

L = ctypes.CDLL("libminpack.so.1")
c_int_p = ctypes.POINTER(ctypes.c_int)
c_dbl_p = ctypes.POINTER(ctypes.c_double)
FCN = ctypes.CFUNCTYPE(None, c_int_p, c_int_p, c_dbl_p, c_dbl_p, c_int_p)
L.enorm_.restype = ctypes.c_double


def dbl(values):
    return (ctypes.c_double * max(1, len(values)))(*values)


def ints(values):
    return (ctypes.c_int * max(1, len(values)))(*values)


def ref(v):
    return ctypes.byref(v)


# ---- the problems -------------------------------------------------------------------------------

def rosenbrock(x, m):
    return [10 * (x[1] - x[0] * x[0]), 1 - x[0]]


def helical_valley(x, m):
    tpi = 8 * math.atan(1.0)
    t = math.copysign(0.25, x[1])
    if x[0] > 0:
        t = math.atan(x[1] / x[0]) / tpi
    if x[0] < 0:
        t = math.atan(x[1] / x[0]) / tpi + 0.5
    return [10 * (x[2] - 10 * t), 10 * (math.sqrt(x[0] * x[0] + x[1] * x[1]) - 1), x[2]]


def powell_singular(x, m):
    return [x[0] + 10 * x[1], math.sqrt(5.0) * (x[2] - x[3]), (x[1] - 2 * x[2]) * (x[1] - 2 * x[2]),
            math.sqrt(10.0) * (x[0] - x[3]) * (x[0] - x[3])]


def freudenstein_roth(x, m):
    return [-13 + x[0] + ((5 - x[1]) * x[1] - 2) * x[1], -29 + x[0] + ((x[1] + 1) * x[1] - 14) * x[1]]


BARD_Y = [0.14, 0.18, 0.22, 0.25, 0.29, 0.32, 0.35, 0.39, 0.37, 0.58, 0.73, 0.96, 1.34, 2.10, 4.39]


def bard(x, m):
    f = []
    for i in range(1, 16):
        u = float(i)
        v = float(16 - i)
        w = min(u, v)
        f.append(BARD_Y[i - 1] - (x[0] + u / (v * x[1] + w * x[2])))
    return f


KO_Y = [0.1957, 0.1947, 0.1735, 0.1600, 0.0844, 0.0627, 0.0456, 0.0342, 0.0323, 0.0235, 0.0246]
KO_U = [4.0, 2.0, 1.0, 0.5, 0.25, 0.167, 0.125, 0.1, 0.0833, 0.0714, 0.0625]


def kowalik_osborne(x, m):
    f = []
    for i in range(11):
        u = KO_U[i]
        f.append(KO_Y[i] - x[0] * (u * u + u * x[1]) / (u * u + u * x[2] + x[3]))
    return f


MEYER_Y = [34780.0, 28610.0, 23650.0, 19630.0, 16370.0, 13720.0, 11540.0, 9744.0, 8261.0, 7030.0,
           6005.0, 5147.0, 4427.0, 3820.0, 3307.0, 2872.0]


def meyer(x, m):
    return [x[0] * math.exp(x[1] / (45.0 + 5 * i + x[2])) - MEYER_Y[i - 1] for i in range(1, 17)]


def box3d(x, m):
    f = []
    for i in range(1, m + 1):
        t = 0.1 * i
        f.append(math.exp(-t * x[0]) - math.exp(-t * x[1]) - x[2] * (math.exp(-t) - math.exp(-10 * t)))
    return f


def jennrich_sampson(x, m):
    return [2 + 2 * i - (math.exp(i * x[0]) + math.exp(i * x[1])) for i in range(1, m + 1)]


def linear_full_rank(x, m):
    n = len(x)
    s = 0.0
    for v in x:
        s = s + v
    t = 2 * s / m + 1
    return [x[i] - t if i < n else -t for i in range(m)]


OSBORNE1_Y = [0.844, 0.908, 0.932, 0.936, 0.925, 0.908, 0.881, 0.850, 0.818, 0.784, 0.751, 0.718,
              0.685, 0.658, 0.628, 0.603, 0.580, 0.558, 0.538, 0.522, 0.506, 0.490, 0.478, 0.467,
              0.457, 0.448, 0.438, 0.431, 0.424, 0.420, 0.414, 0.411, 0.406]


def osborne1(x, m):
    f = []
    for i in range(33):
        t = 10.0 * i
        f.append(OSBORNE1_Y[i] - (x[0] + x[1] * math.exp(-t * x[3]) + x[2] * math.exp(-t * x[4])))
    return f


# y = 2 exp(-t/2) at t = 0..9, exactly as the doubles give it: the fit x1 exp(x2 t) has the
# solution (2, -0.5) with residuals of rounding size.
def exponential_fit(x, m):
    return [x[0] * math.exp(x[1] * i) - 2 * math.exp(-0.5 * i) for i in range(m)]


def zero_at_start(x, m):
    return [x[0] - 1, x[1] + 2, x[0] + x[1] + 1]


PROBLEMS = {
    "rosenbrock": (rosenbrock, 2),
    "helical_valley": (helical_valley, 3),
    "powell_singular": (powell_singular, 4),
    "freudenstein_roth": (freudenstein_roth, 2),
    "bard": (bard, 15),
    "kowalik_osborne": (kowalik_osborne, 11),
    "meyer": (meyer, 16),
    "box3d": (box3d, 10),
    "jennrich_sampson": (jennrich_sampson, 10),
    "linear_full_rank": (linear_full_rank, 10),
    "osborne1": (osborne1, 33),
    "exponential_fit": (exponential_fit, 10),
    "zero_at_start": (zero_at_start, 3),
}

SQRT_EPS = math.sqrt(2.22044604926e-16)

# (what, problem, x0, tol)
LMDIF1_RUNS = [
    ("Rosenbrock", "rosenbrock", [-1.2, 1.0], SQRT_EPS),
    ("Rosenbrock from 10 x0", "rosenbrock", [-12.0, 10.0], SQRT_EPS),
    ("helical valley", "helical_valley", [-1.0, 0.0, 0.0], SQRT_EPS),
    ("Powell singular", "powell_singular", [3.0, -1.0, 0.0, 1.0], SQRT_EPS),
    ("Freudenstein-Roth (local minimum)", "freudenstein_roth", [0.5, -2.0], SQRT_EPS),
    ("Bard", "bard", [1.0, 1.0, 1.0], SQRT_EPS),
    ("Kowalik-Osborne", "kowalik_osborne", [0.25, 0.39, 0.415, 0.39], SQRT_EPS),
    ("Meyer", "meyer", [0.02, 4000.0, 250.0], SQRT_EPS),
    ("Box 3-D", "box3d", [0.0, 10.0, 20.0], SQRT_EPS),
    ("Jennrich-Sampson", "jennrich_sampson", [0.3, 0.4], SQRT_EPS),
    ("linear, full rank", "linear_full_rank", [1.0, 1.0, 1.0, 1.0, 1.0], SQRT_EPS),
    ("Osborne 1", "osborne1", [0.5, 1.5, -1.0, 0.01, 0.02], SQRT_EPS),
    ("exponential fit to exact data", "exponential_fit", [1.0, -1.0], SQRT_EPS),
    ("Rosenbrock, tol 0", "rosenbrock", [-1.2, 1.0], 0.0),
    ("Bard, tol 0", "bard", [1.0, 1.0, 1.0], 0.0),
    ("Kowalik-Osborne, tol 0", "kowalik_osborne", [0.25, 0.39, 0.415, 0.39], 0.0),
    ("Jennrich-Sampson, tol 0", "jennrich_sampson", [0.3, 0.4], 0.0),
    ("helical valley, tol 1e-3", "helical_valley", [-1.0, 0.0, 0.0], 1e-3),
    ("residuals zero at the start", "zero_at_start", [1.0, -2.0], SQRT_EPS),
]

# (what, problem, x0, ftol, xtol, gtol, maxfev, epsfcn, diag or None, factor, nprint)
LMDIF_RUNS = [
    ("Rosenbrock, a report after every Jacobian", "rosenbrock", [-1.2, 1.0],
     SQRT_EPS, SQRT_EPS, 0.0, 600, 0.0, None, 100.0, 1),
    ("Bard, reports every third Jacobian", "bard", [1.0, 1.0, 1.0],
     SQRT_EPS, SQRT_EPS, 0.0, 800, 0.0, None, 100.0, 3),
    ("Bard, scaling supplied", "bard", [1.0, 1.0, 1.0],
     SQRT_EPS, SQRT_EPS, 0.0, 800, 0.0, [1.0, 10.0, 0.5], 100.0, 0),
    ("Rosenbrock, one evaluation allowed", "rosenbrock", [-1.2, 1.0],
     SQRT_EPS, SQRT_EPS, 0.0, 1, 0.0, None, 100.0, 0),
    ("Rosenbrock, ten evaluations allowed", "rosenbrock", [-1.2, 1.0],
     SQRT_EPS, SQRT_EPS, 0.0, 10, 0.0, None, 100.0, 0),
    ("Kowalik-Osborne, gtol 1e-2", "kowalik_osborne", [0.25, 0.39, 0.415, 0.39],
     SQRT_EPS, SQRT_EPS, 1e-2, 1000, 0.0, None, 100.0, 0),
    ("helical valley, epsfcn 1e-6", "helical_valley", [-1.0, 0.0, 0.0],
     SQRT_EPS, SQRT_EPS, 0.0, 800, 1e-6, None, 100.0, 0),
    ("Box 3-D, factor 0.01", "box3d", [0.0, 10.0, 20.0],
     SQRT_EPS, SQRT_EPS, 0.0, 800, 0.0, None, 0.01, 0),
    ("Osborne 1, ftol only", "osborne1", [0.5, 1.5, -1.0, 0.01, 0.02],
     1e-6, 0.0, 0.0, 1200, 0.0, None, 100.0, 0),
    ("Osborne 1, xtol only", "osborne1", [0.5, 1.5, -1.0, 0.01, 0.02],
     0.0, 1e-6, 0.0, 1200, 0.0, None, 100.0, 0),
]


def run_lmdif(problem, x0, ftol, xtol, gtol, maxfev, epsfcn, diag0, factor, nprint):
    func, m = PROBLEMS[problem]
    n = len(x0)
    reports = [0]
    calls = [0]

    def fcn(pm, pn, px, pf, piflag):
        if piflag[0] == 0:
            reports[0] += 1
            return
        calls[0] += 1
        f = func([px[j] for j in range(n)], m)
        for i in range(m):
            pf[i] = f[i]

    cb = FCN(fcn)
    x = dbl(x0)
    fvec = dbl([0.0] * m)
    diag = dbl(diag0 if diag0 else [0.0] * n)
    mode = 2 if diag0 else 1
    fjac = dbl([0.0] * (m * n))
    ipvt = ints([0] * n)
    qtf = dbl([0.0] * n)
    wa1, wa2, wa3 = dbl([0.0] * n), dbl([0.0] * n), dbl([0.0] * n)
    wa4 = dbl([0.0] * m)
    info = ctypes.c_int(0)
    nfev = ctypes.c_int(0)
    L.lmdif_(cb, ref(ctypes.c_int(m)), ref(ctypes.c_int(n)), x, fvec, ref(ctypes.c_double(ftol)),
             ref(ctypes.c_double(xtol)), ref(ctypes.c_double(gtol)), ref(ctypes.c_int(maxfev)),
             ref(ctypes.c_double(epsfcn)), diag, ref(ctypes.c_int(mode)),
             ref(ctypes.c_double(factor)), ref(ctypes.c_int(nprint)), ref(info), ref(nfev), fjac,
             ref(ctypes.c_int(m)), ipvt, qtf, wa1, wa2, wa3, wa4)
    if nfev.value != calls[0]:
        sys.exit("%s: nfev %d but %d calls" % (problem, nfev.value, calls[0]))
    fnorm = L.enorm_(ref(ctypes.c_int(m)), fvec)
    return info.value, nfev.value, [x[j] for j in range(n)], fnorm, reports[0], m


def qr_factor(a_cols, m, n):
    """MINPACK's QRFAC with pivoting on an m x n matrix given by columns; returns the factored
    array (column-major), ipvt and rdiag."""
    a = dbl([v for col in a_cols for v in col])
    ipvt = ints([0] * n)
    rdiag, acnorm, wa = dbl([0.0] * n), dbl([0.0] * n), dbl([0.0] * n)
    L.qrfac_(ref(ctypes.c_int(m)), ref(ctypes.c_int(n)), a, ref(ctypes.c_int(m)),
             ref(ctypes.c_int(1)), ipvt, ref(ctypes.c_int(n)), rdiag, acnorm, wa)
    return a, [ipvt[j] for j in range(n)], [rdiag[j] for j in range(n)]


def r_from_qr(a, rdiag, m, n):
    """The n x n array that LMDIF hands to LMPAR: R's strict upper triangle from QRFAC, R's
    diagonal from rdiag, and below the diagonal the working values QRFAC left (kept as they are)."""
    r = [a[i + j * m] for j in range(n) for i in range(n)]
    for j in range(n):
        r[j + j * n] = rdiag[j]
    return r


def lmpar_case(rng, what, m, n, delta, par0, zero_column=None, qtb_zero=False):
    cols = [[rng.uniform(-2, 2) for _ in range(m)] for _ in range(n)]
    if zero_column is not None:
        cols[zero_column] = [0.0] * m
    a, ipvt, rdiag = qr_factor(cols, m, n)
    r = r_from_qr(a, rdiag, m, n)
    diag = [rng.uniform(0.5, 3) for _ in range(n)]
    qtb = [0.0] * n if qtb_zero else [rng.uniform(-1, 1) for _ in range(n)]
    rr = dbl(r)
    par = ctypes.c_double(par0)
    x, sdiag, wa1, wa2 = dbl([0.0] * n), dbl([0.0] * n), dbl([0.0] * n), dbl([0.0] * n)
    L.lmpar_(ref(ctypes.c_int(n)), rr, ref(ctypes.c_int(n)), ints(ipvt), dbl(diag), dbl(qtb),
             ref(ctypes.c_double(delta)), ref(par), x, sdiag, wa1, wa2)
    return dict(what=what, n=n, r=r, ipvt=ipvt, diag=diag, qtb=qtb, delta=delta, par0=par0,
                par=par.value, x=[x[j] for j in range(n)], sdiag=[sdiag[j] for j in range(n)],
                r_out=[rr[k] for k in range(n * n)])


def qrsolv_case(rng, what, m, n, zero_diag=None, zero_column=None):
    cols = [[rng.uniform(-2, 2) for _ in range(m)] for _ in range(n)]
    if zero_column is not None:
        cols[zero_column] = [0.0] * m
    a, ipvt, rdiag = qr_factor(cols, m, n)
    r = r_from_qr(a, rdiag, m, n)
    diag = [rng.uniform(0.1, 2) for _ in range(n)]
    if zero_diag is not None:
        diag[zero_diag] = 0.0
    qtb = [rng.uniform(-1, 1) for _ in range(n)]
    rr = dbl(r)
    x, sdiag, wa = dbl([0.0] * n), dbl([0.0] * n), dbl([0.0] * n)
    L.qrsolv_(ref(ctypes.c_int(n)), rr, ref(ctypes.c_int(n)), ints(ipvt), dbl(diag), dbl(qtb), x,
              sdiag, wa)
    return dict(what=what, n=n, r=r, ipvt=ipvt, diag=diag, qtb=qtb,
                x=[x[j] for j in range(n)], sdiag=[sdiag[j] for j in range(n)],
                r_out=[rr[k] for k in range(n * n)])


def fmt(values):
    return "{" + ", ".join(repr(float(v)) for v in values) + "}"


def fmt_ints(values):
    return "{" + ", ".join(str(v) for v in values) + "}"


def main():
    out = sys.stdout
    out.write("// Generated by tools/refgen/lmdif_reference.py from Debian's libminpack1; do not edit.\n")
    rng = random.Random(20261214)

    lmpar_rows = [
        lmpar_case(rng, "step bound below the Gauss-Newton step, 3 x 3", 3, 3, 0.05, 0.0),
        lmpar_case(rng, "step bound below the Gauss-Newton step, 6 x 4", 6, 4, 0.1, 0.0),
        lmpar_case(rng, "a starting parameter above the upper bound", 5, 3, 0.02, 1e6),
        lmpar_case(rng, "a starting parameter in range", 5, 4, 0.3, 0.5),
        lmpar_case(rng, "step bound above the Gauss-Newton step: par 0", 4, 3, 1e3, 0.7),
        lmpar_case(rng, "R singular (a zero column): parl 0", 5, 3, 0.05, 0.0, zero_column=1),
        lmpar_case(rng, "qtb zero: x 0 and par 0", 4, 3, 0.1, 2.0, qtb_zero=True),
        lmpar_case(rng, "a tiny step bound, ten iterations", 6, 5, 1e-9, 0.0),
    ]
    out.write("// {what, n, r (n x n, ldr n), ipvt, diag, qtb, delta, par in, par out, x, sdiag, r out}\n")
    out.write("const lmpar_reference lmpar_cases[] = {\n")
    for c in lmpar_rows:
        out.write("    {%s, %d,\n     %s,\n     %s, %s, %s,\n     %r, %r, %r,\n     %s,\n     %s,\n     %s},\n"
                  % ('"' + c["what"] + '"', c["n"], fmt(c["r"]), fmt_ints(c["ipvt"]), fmt(c["diag"]),
                     fmt(c["qtb"]), c["delta"], c["par0"], c["par"], fmt(c["x"]), fmt(c["sdiag"]),
                     fmt(c["r_out"])))
    out.write("};\n\n")

    qrsolv_rows = [
        qrsolv_case(rng, "3 x 3", 3, 3),
        qrsolv_case(rng, "7 x 4", 7, 4),
        qrsolv_case(rng, "a zero in diag", 5, 4, zero_diag=2),
        qrsolv_case(rng, "R singular (a zero column)", 4, 3, zero_column=2),
    ]
    out.write("// {what, n, r (n x n, ldr n), ipvt, diag, qtb, x, sdiag, r out}\n")
    out.write("const qrsolv_reference qrsolv_cases[] = {\n")
    for c in qrsolv_rows:
        out.write("    {%s, %d,\n     %s,\n     %s, %s, %s,\n     %s,\n     %s,\n     %s},\n"
                  % ('"' + c["what"] + '"', c["n"], fmt(c["r"]), fmt_ints(c["ipvt"]), fmt(c["diag"]),
                     fmt(c["qtb"]), fmt(c["x"]), fmt(c["sdiag"]), fmt(c["r_out"])))
    out.write("};\n\n")

    out.write("// {what, problem, m, n, x0, tol, published info, nfev, x, fnorm}\n")
    out.write("const lmdif1_reference lmdif1_cases[] = {\n")
    for what, problem, x0, tol in LMDIF1_RUNS:
        n = len(x0)
        info, nfev, x, fnorm, _, m = run_lmdif(problem, x0, tol, tol, 0.0, 200 * (n + 1), 0.0,
                                               None, 100.0, 0)
        out.write("    {%s, %s, %d, %d, %s, %r, %d, %d,\n     %s, %r},\n"
                  % ('"' + what + '"', "problem::" + problem, m, n, fmt(x0), tol, info, nfev, fmt(x),
                     fnorm))
    out.write("};\n\n")

    out.write("// {what, problem, m, n, x0, ftol, xtol, gtol, maxfev, epsfcn, mode, diag, factor,\n"
              "//  nprint, published info, nfev, reports, x, fnorm}\n")
    out.write("const lmdif_reference lmdif_cases[] = {\n")
    for (what, problem, x0, ftol, xtol, gtol, maxfev, epsfcn, diag, factor, nprint) in LMDIF_RUNS:
        n = len(x0)
        info, nfev, x, fnorm, reports, m = run_lmdif(problem, x0, ftol, xtol, gtol, maxfev, epsfcn,
                                                     diag, factor, nprint)
        out.write("    {%s, %s, %d, %d, %s,\n     %r, %r, %r, %d, %r, %d, %s, %r, %d, %d, %d, %d,\n"
                  "     %s, %r},\n"
                  % ('"' + what + '"', "problem::" + problem, m, n, fmt(x0), ftol, xtol, gtol,
                     maxfev, epsfcn, 2 if diag else 1, fmt(diag if diag else [0.0] * n), factor,
                     nprint, info, nfev, reports, fmt(x), fnorm))
    out.write("};\n")


if __name__ == "__main__":
    main()
