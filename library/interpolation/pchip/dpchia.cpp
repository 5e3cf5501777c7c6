// DPCHIA: the integral of the piecewise cubic Hermite function from A to B. Whole intervals are
// summed by DPCHID, the partial ones at either end by DCHFIE; limits outside [X(1), X(N)] are
// allowed (the end cubics are extended) and reported as warnings.
#include "pchip.h"

#include <algorithm>

namespace tv {

double DPCHIA(const int *n, const double *x, const double *f, const double *d, const int *incfd,
              int *skip, const double *a, const double *b, int *ierr) {
  const int nn = *n;
  *ierr = pchip_data_error(nn, x, *incfd, *skip);
  if (*ierr != 0) {
    pchip_arg_error("DPCHIA", *ierr);
    return 0.0;
  }
  *skip = -1;

  auto X = [x](int i) { return x[i - 1]; };
  const strided_values<const double> F{f, *incfd};
  const strided_values<const double> D{d, *incfd};
  // The integral of the cubic on interval (il, ir) from lo to hi.
  auto piece = [&](int il, int ir, double lo, double hi) {
    return DCHFIE(&x[il - 1], &x[ir - 1], &F(il), &F(ir), &D(il), &D(ir), &lo, &hi);
  };

  *ierr = 0;
  if (*a < X(1) || *a > X(nn)) *ierr += dpchia_a_outside;
  if (*b < X(1) || *b > X(nn)) *ierr += dpchia_b_outside;

  if (*a == *b) return 0.0;

  const double xa = std::min(*a, *b);
  const double xb = std::max(*a, *b);

  // Both limits at or left of X(2): the first cubic, extended to the left where needed; both at
  // or right of X(N-1): the last one.
  if (xb <= X(2)) return piece(1, 2, *a, *b);
  if (xa >= X(nn - 1)) return piece(nn - 1, nn, *a, *b);

  // IA: the first data point at or right of xa; IB: the last one at or left of xb. The published
  // routine scans X for both; bisection finds the same points. With X in order IB is at least 2
  // here; abscissas out of order behind a set SKIP can make it 0, and X(0) is no data point.
  const int ia = first_where(1, nn - 1, [&](int i) { return !(xa > X(i)); });
  const int ib = std::max(first_where(ia, nn, [&](int i) { return xb < X(i); }) - 1, 1);

  if (ib < ia) return piece(ib, ia, *a, *b);  // both limits inside the interval (X(IB), X(IA))

  // The whole intervals from X(IA) to X(IB), then the partial ones at either end, each piece as
  // `part` gives it.
  const int il = std::max(1, ia - 1);
  const int ir = std::min(ib + 1, nn);
  auto total = [&](auto whole, auto part) {
    auto value = whole;
    if (xa < X(ia)) value = value + part(il, il + 1, xa, X(ia));
    if (xb > X(ib)) value = value + part(ir - 1, ir, X(ib), xb);
    return value;
  };

  // The total of DPCHID's sum and DCHFIE's pieces as they are formed, before either is `checked`:
  // where any of them was formed at a power-of-two scale, the total is checked as a whole, so that
  // a part whose digits were lost at its scale where they weigh nothing in the total leaves a
  // total that was right alone.
  formed whole{0.0, false};
  if (ib > ia) {
    int ierd = 0;
    const double sum = dpchid(n, x, f, d, incfd, skip, &ia, &ib, &ierd, &whole);
    if (ierd != 0) {
      *ierr = dpchia_dpchid_failed;
      return sum;
    }
  }
  bool at_scale = whole.at_scale;
  auto formed_piece = [&](int l, int r, double lo, double hi) {
    const formed p = dchfie_formed(X(l), X(r), F(l), F(r), D(l), D(r), lo, hi);
    at_scale = at_scale || p.at_scale;
    return p.value;
  };
  // A sum near the largest double and a piece that overflow together, or an infinite part that
  // another part would bring back into range: the whole is formed afresh (pchip.h), in the numbers
  // that `number` gives at the scale (ex, ef).
  auto integral_in = [&](int ex, int ef, auto number) {
    using T = decltype(number(0.0, 0));
    const T whole_sum = ib > ia ? whole_intervals(x, F, D, ia, ib - 1, ex, ef, number) : T(0.0);
    return total(whole_sum, [&](int l, int r, double lo, double hi) {
      return piece_in(X(l), X(r), F(l), F(r), D(l), D(r), lo, hi, ex, ef, number);
    });
  };
  auto describe = [&](integral_scale &s) {
    s.points(x, F, D, il, ir);
    s.abscissa(xa);
    s.abscissa(xb);
  };
  formed sum = formed_in_range(total(whole.value, formed_piece), describe, [&](int ex, int ef) {
    return integral_in(ex, ef, scaled_number{});
  });
  if (at_scale && !sum.at_scale) {  // a part formed at a scale from its own data, which are finite
    integral_scale s;
    describe(s);
    sum.at_scale = s.finite();
  }
  const double value = checked(
      sum, sum.at_scale ? integral_in(0, 0, given_number{}) : HUGE_VAL,
      [&] { return integral_in(0, 0, unbounded_number{}); },
      [&] { return integral_in(0, 0, twofold_number{}); });
  return *a > *b ? -value : value;
}

}  // namespace tv
