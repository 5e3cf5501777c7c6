#!/usr/bin/python3
"""Gauss-Kronrod abscissae and weights on [-1, 1] for the rule pairs 7/15, 10/21, 15/31, 20/41,
25/51 and 30/61, computed with mpmath at high precision, in QUADPACK's layout: xgk holds the n + 1
non-negative Kronrod abscissae in decreasing order (the Gauss abscissae at the even places, the
centre 0 last), wgk their Kronrod weights, wg the Gauss weights of the positive Gauss abscissae in
decreasing order, then the centre's when n is odd.

Run with Debian's interpreter (it sees python3-mpmath):
    /usr/bin/python3 tools/refgen/gauss_kronrod.py > tools/refgen/gauss_kronrod_ref.inc
    /usr/bin/python3 tools/refgen/gauss_kronrod.py --library   (the literals of the library's table)

Two independent computations, so that the library's literals are checked by numbers that did not
produce them:
- the reference table (default): the Kronrod abscissae are the zeros of the Stieltjes polynomial
  E(n+1), written in the Legendre basis and fixed by the orthogonality of E(n+1) P(n) to every
  P(j), j <= n; each zero is found in its bracket between consecutive Gauss abscissae; the weights
  solve sum w_i P_k(x_i) = 2 [k = 0] for k = 0 .. 2n, and the Gauss weights come from
  2 / ((1 - x^2) P'(n)(x)^2).
- the library's literals (--library): E(n+1) P(n) expanded in monomials from its moment conditions,
  all its zeros found at once by mpmath.polyroots, the Kronrod weights from the monomial moments
  sum w_i x_i^k = int x^k, the Gauss weights from the Gauss rule's own monomial moments.
"""
import sys

import mpmath as mp

mp.mp.dps = 120
SIZES = [7, 10, 15, 20, 25, 30]


def legendre_all(n, x):
    """P_0(x) .. P_n(x) by the three-term recurrence."""
    p = [mp.mpf(1), x]
    for k in range(1, n):
        p.append(((2 * k + 1) * x * p[k] - k * p[k - 1]) / (k + 1))
    return p[: n + 1]


def legendre_and_derivative(n, x):
    p = legendre_all(n, x)
    pn, pm = p[n], p[n - 1]
    return pn, n * (pm - x * pn) / (1 - x * x)


def gauss_nodes(n):
    nodes = []
    for i in range(1, n + 1):
        x = mp.cos(mp.pi * (i - mp.mpf(1) / 4) / (n + mp.mpf(1) / 2))
        for _ in range(200):
            pn, dp = legendre_and_derivative(n, x)
            dx = pn / dp
            x -= dx
            if abs(dx) < mp.mpf(10) ** (-mp.mp.dps + 5):
                break
        nodes.append(x)
    return sorted(nodes)


def reference_rule(n):
    m = 2 * n + 2  # a Gauss rule exact for the degree-3n+1 products below
    gx = gauss_nodes(m)
    gw = [2 / ((1 - x * x) * legendre_and_derivative(m, x)[1] ** 2) for x in gx]
    tables = [legendre_all(n + 1, x) for x in gx]

    def integral(k, j):  # int P_k P_n P_j over [-1, 1]
        return mp.fsum(w * t[k] * t[n] * t[j] for w, t in zip(gw, tables))

    ks = [k for k in range(n + 1) if (k - n - 1) % 2 == 0]
    js = [j for j in range(n + 1) if j % 2 == 1]
    a = mp.matrix(len(js), len(ks))
    rhs = mp.matrix(len(js), 1)
    for r, j in enumerate(js):
        for c, k in enumerate(ks):
            a[r, c] = integral(k, j)
        rhs[r] = -integral(n + 1, j)
    coef = mp.lu_solve(a, rhs)
    c = [mp.mpf(0)] * (n + 2)
    c[n + 1] = mp.mpf(1)
    for idx, k in enumerate(ks):
        c[k] = coef[idx]

    def stieltjes(x):
        p = legendre_all(n + 1, x)
        return mp.fsum(ci * pi for ci, pi in zip(c, p))

    g = gauss_nodes(n)
    brackets = [mp.mpf(-1)] + g + [mp.mpf(1)]
    kronrod = [mp.findroot(stieltjes, (brackets[i], brackets[i + 1]), solver="anderson")
               for i in range(n + 1)]
    nodes = sorted(g + kronrod)
    size = 2 * n + 1
    a = mp.matrix(size, size)
    rhs = mp.matrix(size, 1)
    for col, x in enumerate(nodes):
        p = legendre_all(size - 1, x)
        for k in range(size):
            a[k, col] = p[k]
    rhs[0] = 2
    w = mp.lu_solve(a, rhs)
    wk = {x: w[i] for i, x in enumerate(nodes)}
    wgauss = {x: 2 / ((1 - x * x) * legendre_and_derivative(n, x)[1] ** 2) for x in g}
    return layout(n, nodes, wk, g, wgauss)


def library_rule(n):
    # Monomial coefficients of P_n (highest first) from the recurrence on coefficient lists.
    p_prev, p = [mp.mpf(1)], [mp.mpf(1), mp.mpf(0)]
    for k in range(1, n):
        nxt = [mp.mpf(0)] * (k + 2)
        for i, v in enumerate(p):
            nxt[i] += (2 * k + 1) * v / (k + 1)
        for i, v in enumerate(p_prev):
            nxt[i + 2] -= k * v / (k + 1)
        p_prev, p = p, nxt
    pn = p
    # E(n+1) monic with int E P_n x^j = 0, j = 0 .. n; the moments of P_n x^j are exact sums.
    def moment(k):
        return mp.mpf(2) / (k + 1) if k % 2 == 0 else mp.mpf(0)

    def pn_moment(j):  # int P_n(x) x^j dx
        deg = len(pn) - 1
        return mp.fsum(cf * moment(deg - i + j) for i, cf in enumerate(pn))

    # E(x) = x^(n+1) + sum_{i<=n} e_i x^i; only the parity of n + 1 survives.
    unknowns = [i for i in range(n + 1) if (n + 1 - i) % 2 == 0]
    eqs = [j for j in range(n + 1) if (n + 1 + n + j) % 2 == 0][: len(unknowns)]
    a = mp.matrix(len(eqs), len(unknowns))
    rhs = mp.matrix(len(eqs), 1)
    for r, j in enumerate(eqs):
        for col, i in enumerate(unknowns):
            a[r, col] = pn_moment(i + j)
        rhs[r] = -pn_moment(n + 1 + j)
    sol = mp.lu_solve(a, rhs)
    e = [mp.mpf(0)] * (n + 2)  # highest first
    e[0] = mp.mpf(1)
    for col, i in enumerate(unknowns):
        e[n + 1 - i] = sol[col]
    g = sorted(mp.re(r) for r in mp.polyroots(pn, maxsteps=2000, extraprec=600))
    kronrod = sorted(mp.re(r) for r in mp.polyroots(e, maxsteps=2000, extraprec=600))
    nodes = sorted(g + kronrod)
    size = 2 * n + 1
    a = mp.matrix(size, size)
    rhs = mp.matrix(size, 1)
    for k in range(size):
        for col, x in enumerate(nodes):
            a[k, col] = x ** k
        rhs[k] = moment(k)
    w = mp.lu_solve(a, rhs)
    wk = {x: w[i] for i, x in enumerate(nodes)}
    a = mp.matrix(n, n)
    rhs = mp.matrix(n, 1)
    for k in range(n):
        for col, x in enumerate(g):
            a[k, col] = x ** k
        rhs[k] = moment(k)
    w = mp.lu_solve(a, rhs)
    wgauss = {x: w[i] for i, x in enumerate(g)}
    return layout(n, nodes, wk, g, wgauss)


def layout(n, nodes, wk, g, wgauss):
    tiny = mp.mpf(10) ** (-60)
    positive = sorted((x for x in nodes if x > tiny), reverse=True)
    centre = [x for x in nodes if abs(x) <= tiny]
    assert len(positive) == n and len(centre) == 1
    xgk = positive + [mp.mpf(0)]
    wgk = [wk[x] for x in positive] + [wk[centre[0]]]
    gpos = sorted((x for x in g if x > tiny), reverse=True)
    wg = [wgauss[x] for x in gpos]
    if n % 2 == 1:
        wg.append(wgauss[[x for x in g if abs(x) <= tiny][0]])
    # The Gauss abscissae sit at the even places of xgk (1-based).
    for i, x in enumerate(gpos):
        assert abs(xgk[2 * i + 1] - x) < tiny
    return xgk, wgk, wg


def text(v, digits):
    return mp.nstr(v, digits, min_fixed=-1, max_fixed=1, strip_zeros=False)


def main():
    library = "--library" in sys.argv
    if library:
        print("// Literals of the library's tables (tools/refgen/gauss_kronrod.py --library).")
    else:
        print("// Generated by tools/refgen/gauss_kronrod.py (mpmath %s, %d digits); do not edit." %
              (mp.__version__, mp.mp.dps))
        print("// {n, xgk[n + 1], wgk[n + 1], wg[(n + 1) / 2]}, QUADPACK's layout.")
        print("const gauss_kronrod_reference gauss_kronrod_cases[] = {")
    for n in SIZES:
        xgk, wgk, wg = (library_rule if library else reference_rule)(n)
        if library:
            for name, vals in (("xgk", xgk), ("wgk", wgk), ("wg", wg)):
                print("// n = %d, %s" % (n, name))
                for v in vals:
                    print("    %s," % text(v, 36))
        else:
            print("    {%d," % n)
            for vals in (xgk, wgk, wg):
                print("     {%s}," % ", ".join(text(v, 40) for v in vals))
            print("    },")
    if not library:
        print("};")


if __name__ == "__main__":
    main()
