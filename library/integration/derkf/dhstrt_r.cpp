// DHSTRT_R: SLATEC's starting step size for an integrator of order MORDER, recast to return for each
// derivative it needs. From A towards B it bounds the derivative in t (a difference over DA), the
// Lipschitz constant (differences along up to three perturbation vectors of the fixed size DELY),
// and the first derivative, and picks a step that the tolerances ETOL allow; the arithmetic is the
// published routine's.
#include <cmath>

#include "derkf.h"

namespace tv {

namespace {

struct dhstrt_state {
  double dx, absdx, relper, da;
  double dfdxb;  // bound on the partial derivative in t
  double fbnd;   // bound on the first derivative
  double dely;   // size of the perturbation, with the direction's sign
  double delf;   // norm of the current perturbation direction (YP)
  double dfdub;  // estimate of the Lipschitz constant
  int k, lk;     // perturbation in hand, and how many are made
};

dhstrt_state st;

constexpr int at_shifted_a = 1;      // F(A + DA, Y) into SF
constexpr int at_perturbed = 2;      // F(A, PV) into YP
constexpr int at_shifted_both = 3;   // F(A + DA, PV) into YP

struct args {
  int neq;
  const double *a, *b, *y, *yprime, *etol;
  const int *morder;
  const double *small, *big;
  double *spy, *pv, *yp, *sf, *h, *tt, *yy;
};

// PV := Y + DELY * YP / |YP|, and the request for F there (at A + DA for the second perturbation).
int request_perturbed(const args &c) {
  for (int j = 0; j < c.neq; ++j) {
    c.pv[j] = c.y[j] + st.dely * (c.yp[j] / st.delf);
    c.yy[j] = c.pv[j];
  }
  if (st.k == 2) {
    *c.tt = *c.a + st.da;
    return at_shifted_both;
  }
  *c.tt = *c.a;
  return at_perturbed;
}

void choose_step(const args &c) {
  const double ydpb = st.dfdxb + st.dfdub * st.fbnd;  // bound on the second derivative

  // A tolerance in the middle of the range of ETOL's magnitudes.
  double tolmin = *c.big, tolsum = 0;
  for (int k = 0; k < c.neq; ++k) {
    const double tolexp = std::log10(c.etol[k]);
    tolmin = std::fmin(tolmin, tolexp);
    tolsum += tolexp;
  }
  const double tolp = std::pow(10.0, 0.5 * (tolsum / c.neq + tolmin) / (*c.morder + 1));

  double h = st.absdx;
  if (ydpb == 0 && st.fbnd == 0) {
    if (tolp < 1) h = st.absdx * tolp;
  } else if (ydpb == 0) {
    if (tolp < st.fbnd * st.absdx) h = tolp / st.fbnd;
  } else {
    const double srydpb = std::sqrt(0.5 * ydpb);
    if (tolp < srydpb * st.absdx) h = tolp / srydpb;
  }
  if (h * st.dfdub > 1) h = 1 / st.dfdub;
  // Not below 100 SMALL |A|; when A = 0 and H underflowed, SMALL |B|.
  h = std::fmax(h, 100 * *c.small * std::fabs(*c.a));
  if (h == 0) h = *c.small * std::fabs(*c.b);
  *c.h = with_sign(h, st.dx);
}

// The derivative at the shifted point is in SF: the bound in t, and the first perturbation.
int after_shifted_a(const args &c) {
  for (int j = 0; j < c.neq; ++j) c.yp[j] = c.sf[j] - c.yprime[j];
  double delf = DHVNRM(c.yp, &c.neq);
  st.dfdxb = *c.big;
  if (delf < *c.big * std::fabs(st.da)) st.dfdxb = delf / std::fabs(st.da);
  st.fbnd = DHVNRM(c.sf, &c.neq);

  st.dely = st.relper * DHVNRM(c.y, &c.neq);
  if (st.dely == 0) st.dely = st.relper;
  st.dely = with_sign(st.dely, st.dx);
  delf = DHVNRM(c.yprime, &c.neq);
  st.fbnd = std::fmax(st.fbnd, delf);
  if (delf != 0) {
    // The first perturbation follows the initial derivatives.
    for (int j = 0; j < c.neq; ++j) {
      c.spy[j] = c.yprime[j];
      c.yp[j] = c.yprime[j];
    }
  } else {
    // A null perturbation would tell nothing.
    for (int j = 0; j < c.neq; ++j) {
      c.spy[j] = 0;
      c.yp[j] = 1;
    }
    delf = DHVNRM(c.yp, &c.neq);
  }
  st.delf = delf;
  st.dfdub = 0;
  st.lk = c.neq + 1 < 3 ? c.neq + 1 : 3;
  st.k = 1;
  return request_perturbed(c);
}

// The derivative at the perturbed point is in YP: a Lipschitz estimate, then the next perturbation
// or the step.
int after_perturbed(const args &c) {
  const double *base = st.k == 2 ? c.sf : c.yprime;
  for (int j = 0; j < c.neq; ++j) c.pv[j] = c.yp[j] - base[j];
  st.fbnd = std::fmax(st.fbnd, DHVNRM(c.yp, &c.neq));
  double delf = DHVNRM(c.pv, &c.neq);
  if (delf >= *c.big * std::fabs(st.dely)) {
    st.dfdub = *c.big;  // the difference would overflow the estimate
    choose_step(c);
    return 0;
  }
  st.dfdub = std::fmax(st.dfdub, delf / std::fabs(st.dely));
  if (st.k == st.lk) {
    choose_step(c);
    return 0;
  }

  // The second perturbation is built from the differences just made, the third from the initial
  // values; zero components become non-zero, and each keeps the sign of the local slope where one
  // is known.
  if (delf == 0) delf = 1;
  for (int j = 0; j < c.neq; ++j) {
    double dy;
    if (st.k == 2) {
      dy = c.y[j];
      if (dy == 0) dy = st.dely / st.relper;
    } else {
      dy = std::fabs(c.pv[j]);
      if (dy == 0) dy = delf;
    }
    if (c.spy[j] == 0) c.spy[j] = c.yp[j];
    if (c.spy[j] != 0) dy = with_sign(dy, c.spy[j]);
    c.yp[j] = dy;
  }
  st.delf = DHVNRM(c.yp, &c.neq);
  st.k += 1;
  return request_perturbed(c);
}

}  // namespace

void DHSTRT_R(const int *neq, const double *a, const double *b, const double *y,
              const double *yprime, const double *etol, const int *morder, const double *small,
              const double *big, double *spy, double *pv, double *yp, double *sf, double *h,
              double *tt, double *yy, const double *ypu, int *irev) {
  const args c{*neq, a, b, y, yprime, etol, morder, small, big, spy, pv, yp, sf, h, tt, yy};
  switch (*irev) {
    case at_shifted_a:
      for (int j = 0; j < c.neq; ++j) sf[j] = ypu[j];
      *irev = after_shifted_a(c);
      return;
    case at_perturbed:
    case at_shifted_both:
      for (int j = 0; j < c.neq; ++j) yp[j] = ypu[j];
      *irev = after_perturbed(c);
      return;
    default:
      break;
  }

  st = dhstrt_state{};
  st.dx = *b - *a;
  st.absdx = std::fabs(st.dx);
  st.relper = std::pow(*small, 0.375);
  // The step in t for the derivative bound, guarded against a vanishing A.
  st.da = with_sign(
      std::fmax(std::fmin(st.relper * std::fabs(*a), st.absdx), 100 * *small * std::fabs(*a)),
      st.dx);
  if (st.da == 0) st.da = st.relper * st.dx;
  *tt = *a + st.da;
  for (int j = 0; j < c.neq; ++j) yy[j] = y[j];
  *irev = at_shifted_a;
}

}  // namespace tv
