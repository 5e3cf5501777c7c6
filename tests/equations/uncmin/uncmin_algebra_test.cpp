// UNCMIN's plain routines: the model Hessian's factorisation, the secant updates and the triangular
// algebra against the identities they must satisfy, and the parameter check and the stopping test
// case by case.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <vector>

#include "equations/uncmin/uncmin.h"

namespace {

using tv::elem;

// A column-major n x n matrix with leading dimension nr (>= n), padded with a sentinel.
struct matrix {
  int nr, n;
  std::vector<double> a;
  // Every element starts at fill, -777 by default, so any element a routine should leave alone,
  // such as the padding rows n to nr-1 or a triangle it does not own, can be checked afterwards to
  // hold that value still.
  matrix(int nr_, int n_, double fill = -777.0) : nr(nr_), n(n_), a(static_cast<size_t>(nr_) * n_, fill) {}
  // Both accessors go through tv::elem with nr, so a test reads and writes the matrix exactly as
  // the routines index it.
  double &operator()(int i, int j) { return elem(a.data(), nr, i, j); }
  double operator()(int i, int j) const { return elem(a.data(), nr, i, j); }
};

// A symmetric matrix from its rows, into the lower triangle and diagonal (upper left as a sentinel).
matrix lower_from(int nr, const std::vector<std::vector<double>> &rows) {
  // n comes from the number of rows; the strict upper triangle keeps the sentinel, so the routines
  // see only what a lower-triangle caller gives them.
  const int n = static_cast<int>(rows.size());
  matrix m(nr, n);
  for (int i = 0; i < n; ++i)
    for (int j = 0; j <= i; ++j) m(i, j) = rows[i][j];
  return m;
}

// L L^T from the lower triangle.
std::vector<std::vector<double>> llt(const matrix &m) {
  std::vector<std::vector<double>> h(m.n, std::vector<double>(m.n, 0.0));
  for (int i = 0; i < m.n; ++i)
    for (int j = 0; j < m.n; ++j)
      for (int k = 0; k <= std::min(i, j); ++k) h[i][j] += m(i, k) * m(j, k);
  return h;
}

// The symmetric matrix held in the strict upper triangle and a diagonal vector.
std::vector<std::vector<double>> from_upper(const matrix &m, const std::vector<double> &diag) {
  // Rebuilds the matrix CHLHSN leaves behind: the diagonal from diag, each off-diagonal from m(i,
  // j) with i < j, mirrored to both halves.
  std::vector<std::vector<double>> h(m.n, std::vector<double>(m.n, 0.0));
  for (int i = 0; i < m.n; ++i) {
    h[i][i] = diag[i];
    for (int j = i + 1; j < m.n; ++j) h[i][j] = h[j][i] = m(i, j);
  }
  return h;
}

void expect_matrix_near(const std::vector<std::vector<double>> &got,
                        const std::vector<std::vector<double>> &want, double tol, const char *what) {
  // The tolerance is relative to each wanted element plus one, so it acts absolutely near zero and
  // relatively for large entries: tol 1e-15 allows 1e-15 at 0 and 1e-13 at 99.
  for (size_t i = 0; i < want.size(); ++i)
    for (size_t j = 0; j < want.size(); ++j)
      EXPECT_NEAR(got[i][j], want[i][j], tol * (1 + std::fabs(want[i][j])))
          << what << " element (" << i << ", " << j << ")";
}

// Passed to the routines as their machine epsilon and used to scale every tolerance below, so each
// check allows a fixed number of rounding units.
const double epsm = DBL_EPSILON;

// ---- CHLHSN and CHOLDC ------------------------------------------------------------------------

TEST(Chlhsn, FactorsAWellConditionedHessianExactlyAndKeepsIt) {
  const struct {
    const char *what;
    std::vector<std::vector<double>> h;
    std::vector<double> sx;
  } rows[] = {
      {"unit scaling", {{4, 2, 0}, {2, 3, 1}, {0, 1, 5}}, {1, 1, 1}},
      {"uneven typical sizes", {{4, 2, 0}, {2, 3, 1}, {0, 1, 5}}, {2, 0.5, 10}},
      {"diagonal", {{9, 0, 0}, {0, 1, 0}, {0, 0, 1e-3}}, {1, 1, 1}},
  };
  for (const auto &row : rows) {
    // nr = 4 with n = 3 leaves row 3 of each column as -777 padding, checked at the end of each
    // row.
    matrix m = lower_from(4, row.h);
    std::vector<double> udiag(3, -1);
    const int nr = 4, n = 3;
    // Factors the lower triangle in place; the checks below expect H itself to stay in the strict
    // upper triangle and UDIAG.
    tv::CHLHSN(&nr, &n, m.a.data(), &epsm, row.sx.data(), udiag.data());
    // These rows are positive definite, so L L^T must reproduce H within 8 rounding units whatever
    // the scaling SX.
    expect_matrix_near(llt(m), row.h, 8 * epsm, row.what);
    // H itself is unchanged in the upper triangle and UDIAG: nothing was added.
    expect_matrix_near(from_upper(m, udiag), row.h, 4 * epsm, row.what);
    EXPECT_EQ(m(3, 0), -777.0) << row.what << ": row nr-1 is outside the matrix";
  }
  // The exact factor of [[4, 2], [2, 3]].
  matrix m = lower_from(2, {{4, 2}, {2, 3}});
  std::vector<double> udiag(2), sx{1, 1};
  const int nr = 2, n = 2;
  // Worked: L(0,0) = sqrt 4 = 2, L(1,0) = 2 / 2 = 1, L(1,1) = sqrt(3 - 1) = sqrt 2, each compared
  // for exact equality.
  tv::CHLHSN(&nr, &n, m.a.data(), &epsm, sx.data(), udiag.data());
  EXPECT_EQ(m(0, 0), 2.0);
  EXPECT_EQ(m(1, 0), 1.0);
  EXPECT_EQ(m(1, 1), std::sqrt(2.0));
}

TEST(Chlhsn, ZeroHessianBecomesTheScalingItself) {
  matrix m = lower_from(3, {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}});
  std::vector<double> udiag(3), sx{1, 2, 0.25};
  const int nr = 3, n = 3;
  // With H = 0 the factor becomes diag(SX) and UDIAG holds SX squared, so SX 2 gives a pivot 2 and
  // a kept diagonal 4, while the strict lower part stays zero.
  tv::CHLHSN(&nr, &n, m.a.data(), &epsm, sx.data(), udiag.data());
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(m(i, i), sx[i]) << i;
    EXPECT_EQ(udiag[i], sx[i] * sx[i]) << i;
    for (int j = 0; j < i; ++j) EXPECT_EQ(m(i, j), 0.0);
  }
}

TEST(Chlhsn, MakesAnIndefiniteHessianSafelyPositiveDefinite) {
  const struct {
    const char *what;
    std::vector<std::vector<double>> h;
  } rows[] = {
      {"negative diagonal element", {{1, 0}, {0, -1}}},
      {"indefinite with a positive diagonal", {{1, 3}, {3, 1}}},
      {"negative definite", {{-2, 1, 0}, {1, -3, 0.5}, {0, 0.5, -1}}},
      {"zero diagonal, off-diagonal elements", {{0, 1}, {1, 0}}},
  };
  for (const auto &row : rows) {
    const int n = static_cast<int>(row.h.size());
    matrix m = lower_from(n, row.h);
    std::vector<double> udiag(n), sx(n, 1.0);
    // nr equals n here, so there is no padding; SX is all ones, so any shift of H must be the same
    // on every diagonal element.
    tv::CHLHSN(&n, &n, m.a.data(), &epsm, sx.data(), udiag.data());
    // The factor is real with positive pivots and factors the perturbed H kept beside it, which
    // differs from H by a non-negative multiple of I.
    const auto kept = from_upper(m, udiag);
    expect_matrix_near(llt(m), kept, 64 * epsm, row.what);
    const double mu = kept[0][0] - row.h[0][0];
    EXPECT_GT(mu, 0) << row.what;
    for (int i = 0; i < n; ++i) {
      EXPECT_GT(m(i, i), 0) << row.what;
      EXPECT_NEAR(kept[i][i] - row.h[i][i], mu, 1e-12 * (1 + mu)) << row.what;
      for (int j = 0; j < n; ++j)
        if (j != i) {
          EXPECT_EQ(kept[i][j], row.h[i][j]) << row.what;
        }
    }
  }
}

TEST(Choldc, ReplacesASmallPivotByTheRootOfTheLargestElementBelowIt) {
  // Singular leading block: the second pivot is 0, below AMNLSQ = DIAGMX * TOL = 0.01.
  matrix m = lower_from(3, {{1, 0.5, 0}, {0.5, 0.25, 0.3}, {0, 0.3, 1}});
  const int nr = 3, n = 3;
  // Worked: AMNLSQ = 1 * 0.01; the first pivot is 1 and L(1,0) = 0.5, so the second pivot is 0.25
  // - 0.5^2 = 0, under 0.01; the element below it is 0.3 - 0 * 0.5 = 0.3, so the pivot becomes
  // sqrt(0.3) and ADDMAX reports 0.3.
  const double diagmx = 1, tol = 0.01;
  double addmax = -1;
  tv::CHOLDC(&nr, &n, m.a.data(), &diagmx, &tol, &addmax);
  EXPECT_EQ(m(0, 0), 1.0);
  EXPECT_EQ(m(1, 0), 0.5);
  EXPECT_EQ(m(1, 1), std::sqrt(0.3)) << "the root of 0.3, not 0.3";
  EXPECT_EQ(addmax, 0.3);
  // With nothing below it the pivot becomes sqrt(AMNLSQ).
  matrix last = lower_from(2, {{1, 0.5}, {0.5, 0.25}});
  const int two = 2;
  // The same singular block as the leading 2 x 2 part above, but the last pivot has no column
  // below it, so it falls back to sqrt(0.01) and ADDMAX to 0.01.
  tv::CHOLDC(&two, &two, last.a.data(), &diagmx, &tol, &addmax);
  EXPECT_EQ(last(1, 1), std::sqrt(0.01));
  EXPECT_EQ(addmax, 0.01);
  // A positive definite matrix adds nothing.
  matrix pd = lower_from(2, {{4, 2}, {2, 3}});
  // ADDMAX is expected to become 0, not to keep the 0.01 from the previous call.
  tv::CHOLDC(&two, &two, pd.a.data(), &diagmx, &tol, &addmax);
  EXPECT_EQ(addmax, 0.0);
  EXPECT_EQ(pd(1, 1), std::sqrt(2.0));
}

TEST(Hsnint, StartsFromTheScaling) {
  const std::vector<double> sx{1, 2};
  const int nr = 2, n = 2;
  for (int method : {1, 2, 3}) {
    // The fill of 5 stands in every element beforehand, so an upper triangle still at 5 shows
    // HSNINT wrote only the diagonal and lower triangle.
    matrix m(2, 2, 5.0);
    tv::HSNINT(&nr, &n, m.a.data(), sx.data(), &method);
    EXPECT_EQ(m(0, 0), 1.0);
    // SX = (1, 2): methods 1 and 2 put SX on the diagonal, and method 3 puts SX squared, 4 in the
    // second place.
    EXPECT_EQ(m(1, 1), method == 3 ? 4.0 : 2.0) << method;
    EXPECT_EQ(m(1, 0), 0.0);
    EXPECT_EQ(m(0, 1), 5.0) << "the upper triangle is not touched";
  }
}

// ---- Secant updates ---------------------------------------------------------------------------

// The BFGS update H + y y'/(s'y) - H s s' H/(s' H s).
std::vector<std::vector<double>> bfgs(const std::vector<std::vector<double>> &h,
                                      const std::vector<double> &s, const std::vector<double> &y) {
  const size_t n = s.size();
  // H s is built once and reused for both s'Hs and the subtracted outer product.
  std::vector<double> hs(n, 0.0);
  for (size_t i = 0; i < n; ++i)
    for (size_t j = 0; j < n; ++j) hs[i] += h[i][j] * s[j];
  double sy = 0, shs = 0;
  for (size_t i = 0; i < n; ++i) {
    sy += s[i] * y[i];
    shs += s[i] * hs[i];
  }
  auto r = h;
  for (size_t i = 0; i < n; ++i)
    for (size_t j = 0; j < n; ++j) r[i][j] += y[i] * y[j] / sy - hs[i] * hs[j] / shs;
  return r;
}

// Takes h by value and returns the scaled copy, leaving the caller's matrix as it was.
std::vector<std::vector<double>> scaled(std::vector<std::vector<double>> h, double c) {
  for (auto &row : h)
    for (double &v : row) v *= c;
  return h;
}

struct secant_case {
  std::vector<std::vector<double>> h = {{4, 1, 0}, {1, 3, 0.5}, {0, 0.5, 2}};
  std::vector<double> x = {1, 2, 3}, g = {0.5, -1, 2};
  // Worked: s = (0.5, -0.25, 0.25) and y = (2.5, 0.5, -1), so s'y = 0.875 and H s = (1.75, -0.125,
  // 0.375) with s'Hs = 1; the first-update scale s'y / s'Hs is therefore 0.875.
  std::vector<double> xpls = {1.5, 1.75, 3.25}, gpls = {3, -0.5, 1};
  std::vector<double> s() const { return {xpls[0] - x[0], xpls[1] - x[1], xpls[2] - x[2]}; }
  std::vector<double> y() const { return {gpls[0] - g[0], gpls[1] - g[1], gpls[2] - g[2]}; }
};

// L of H, factored by CHLHSN (H is positive definite, so exactly).
matrix factor(const std::vector<std::vector<double>> &h) {
  const int n = static_cast<int>(h.size());
  // SX all ones and nr = n, so the result is the plain Cholesky factor of H; UDIAG is discarded.
  matrix m = lower_from(n, h);
  std::vector<double> udiag(n), sx(n, 1.0);
  tv::CHLHSN(&n, &n, m.a.data(), &epsm, sx.data(), udiag.data());
  return m;
}

TEST(Secfac, UpdatesTheFactorByBfgs) {
  const secant_case k;
  // ITNCNT 2 skips the first-iteration scaling, so the result must be the plain BFGS update of H.
  const int n = 3, itncnt = 2, iagflg = 0;
  const double rnf = 1e-15;
  std::vector<double> w0(3), w1(3), w2(3), w3(3);
  matrix m = factor(k.h);
  int noupdt = tv::flag_false;
  tv::SECFAC(&n, &n, k.x.data(), k.g.data(), m.a.data(), k.xpls.data(), k.gpls.data(), &epsm,
             &itncnt, &rnf, &iagflg, &noupdt, w0.data(), w1.data(), w2.data(), w3.data());
  expect_matrix_near(llt(m), bfgs(k.h, k.s(), k.y()), 64 * epsm, "BFGS");
  for (int i = 0; i < 3; ++i)
    for (int j = i + 1; j < 3; ++j) EXPECT_EQ(m(i, j), m(j, i)) << "L^T left in the upper triangle";
}

TEST(Secfac, FirstUpdateScalesTheInitialFactorToTheCurvature) {
  const secant_case k;
  const int n = 3, itncnt = 1, iagflg = 0;
  const double rnf = 1e-15;
  std::vector<double> w0(3), w1(3), w2(3), w3(3);
  matrix m = factor(k.h);
  int noupdt = tv::flag_false;  // ITNCNT 1 sets it
  tv::SECFAC(&n, &n, k.x.data(), k.g.data(), m.a.data(), k.xpls.data(), k.gpls.data(), &epsm,
             &itncnt, &rnf, &iagflg, &noupdt, w0.data(), w1.data(), w2.data(), w3.data());
  // NOUPDT, set on entry by ITNCNT 1, is expected cleared once the scaled update has been made; in
  // the skipped case below it stays set.
  EXPECT_EQ(noupdt, tv::flag_false);
  // H0 = (s'y / s'Hs) H, then the update.
  const auto s = k.s(), y = k.y();
  double sy = 0, shs = 0;
  for (int i = 0; i < 3; ++i) {
    sy += s[i] * y[i];
    for (int j = 0; j < 3; ++j) shs += s[i] * k.h[i][j] * s[j];
  }
  // With s'Hs = 1 here the scale is simply s'y = 0.875.
  expect_matrix_near(llt(m), bfgs(scaled(k.h, sy / shs), s, y), 64 * epsm, "scaled BFGS");
}

TEST(Secfac, SkipsWithoutCurvatureAndWhenTheModelAlreadyFits) {
  const secant_case k;
  const int n = 3, iagflg = 0;
  const double rnf = 1e-15;
  std::vector<double> w0(3), w1(3), w2(3), w3(3);
  // s'y < 0: nothing changes, and NOUPDT set by ITNCNT 1 stays set.
  {
    const int itncnt = 1;
    std::vector<double> gpls = {0.5 - 2.5, -1 - 0.5, 2 + 1};  // y = -(2.5, 0.5, -1)... s'y < 0
    matrix m = factor(k.h);
    const matrix before = m;
    int noupdt = tv::flag_false;
    tv::SECFAC(&n, &n, k.x.data(), k.g.data(), m.a.data(), k.xpls.data(), gpls.data(), &epsm,
               &itncnt, &rnf, &iagflg, &noupdt, w0.data(), w1.data(), w2.data(), w3.data());
    // The whole storage, padding and upper triangle included, is compared element by element, so a
    // skipped update must leave every value as it was.
    EXPECT_EQ(m.a, before.a);
    EXPECT_TRUE(tv::is_true(noupdt));
  }
  // y = H s exactly: the model predicts the new gradient, and nothing changes.
  {
    const int itncnt = 2;
    const auto s = k.s();
    std::vector<double> gpls(3);
    for (int i = 0; i < 3; ++i) {
      double hs = 0;
      for (int j = 0; j < 3; ++j) hs += k.h[i][j] * s[j];
      // gpls = g + H s makes y = H s, so y y'/s'y and H s s'H/s'Hs cancel and the factor must come
      // back unchanged.
      gpls[i] = k.g[i] + hs;
    }
    matrix m = factor(k.h);
    const matrix before = m;
    int noupdt = tv::flag_false;
    tv::SECFAC(&n, &n, k.x.data(), k.g.data(), m.a.data(), k.xpls.data(), gpls.data(), &epsm,
               &itncnt, &rnf, &iagflg, &noupdt, w0.data(), w1.data(), w2.data(), w3.data());
    EXPECT_EQ(m.a, before.a);
  }
}

TEST(Secunf, UpdatesTheHessianByBfgsIntoTheLowerTriangle) {
  const secant_case k;
  const int n = 3, iagflg = 1;
  const double rnf = 1e-15;
  std::vector<double> w1(3), w2(3), w3(3);
  // Runs ITNCNT 2 first, then 1, so the second pass checks the first-iteration scaling on the same
  // inputs.
  for (int itncnt : {2, 1}) {
    // H in the upper triangle and UDIAG; the lower triangle holds something else (a factor).
    matrix m(3, 3, 0.125);
    std::vector<double> udiag(3);
    for (int i = 0; i < 3; ++i) {
      udiag[i] = k.h[i][i];
      for (int j = i + 1; j < 3; ++j) m(i, j) = k.h[i][j];
    }
    int noupdt = tv::flag_false;
    tv::SECUNF(&n, &n, k.x.data(), k.g.data(), m.a.data(), udiag.data(), k.xpls.data(),
               k.gpls.data(), &epsm, &itncnt, &rnf, &iagflg, &noupdt, w1.data(), w2.data(),
               w3.data());
    const auto s = k.s(), y = k.y();
    double sy = 0, shs = 0;
    for (int i = 0; i < 3; ++i) {
      sy += s[i] * y[i];
      for (int j = 0; j < 3; ++j) shs += s[i] * k.h[i][j] * s[j];
    }
    // The expected starting matrix: 0.875 H at ITNCNT 1, since s'Hs is 1, and H itself otherwise.
    const auto h0 = itncnt == 1 ? scaled(k.h, sy / shs) : k.h;
    std::vector<std::vector<double>> got(3, std::vector<double>(3));
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j <= i; ++j) got[i][j] = got[j][i] = m(i, j);
    expect_matrix_near(got, bfgs(h0, s, y), 32 * epsm, itncnt == 1 ? "first update" : "update");
  }
}

// ---- Triangular and matrix-vector routines ----------------------------------------------------

TEST(TriangularAlgebra, SolvesAndMultipliesAsTheFactorSays) {
  // L = [[2, 0, 0], [1, 3, 0], [-1, 0.5, 4]], padded to leading dimension 4.
  matrix l(4, 3, 99.0);
  const double lv[3][3] = {{2, 0, 0}, {1, 3, 0}, {-1, 0.5, 4}};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j <= i; ++j) l(i, j) = lv[i][j];
  const int nr = 4, n = 3;
  const std::vector<double> x{1, -2, 0.5};
  std::vector<double> y(3);

  // Worked: L x = (2 * 1, 1 * 1 + 3 * (-2), -1 * 1 + 0.5 * (-2) + 4 * 0.5) = (2, -5, 0).
  tv::MVMLTL(&nr, &n, l.a.data(), x.data(), y.data());  // L x
  EXPECT_EQ(y, (std::vector<double>{2, -5, 0}));
  tv::MVMLTU(&nr, &n, l.a.data(), x.data(), y.data());  // L^T x
  EXPECT_EQ(y, (std::vector<double>{2 - 2 - 0.5, -6 + 0.25, 2}));
  tv::MVMLTS(&nr, &n, l.a.data(), x.data(), y.data());  // the symmetric matrix of the lower triangle
  EXPECT_EQ(y, (std::vector<double>{2 - 2 - 0.5, 1 - 6 + 0.25, -1 - 1 + 2}));

  // FORSLV and LLTSLV against L x and L L^T x, in place and into another vector.
  std::vector<double> b(3), sol(3);
  tv::MVMLTL(&nr, &n, l.a.data(), x.data(), b.data());
  // b = L x, so the forward solve must return x; the solution comes first in the argument list,
  // the right-hand side last.
  tv::FORSLV(&nr, &n, l.a.data(), sol.data(), b.data());
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(sol[i], x[i], 4 * epsm);
  // Passing b as both arguments solves in place, and the result must equal bit for bit the one
  // written into a separate vector.
  tv::FORSLV(&nr, &n, l.a.data(), b.data(), b.data());
  EXPECT_EQ(b, sol);
  std::vector<double> t(3);
  // t = L^T x and then b = L t build L L^T x, which LLTSLV must undo.
  tv::MVMLTU(&nr, &n, l.a.data(), x.data(), t.data());
  tv::MVMLTL(&nr, &n, l.a.data(), t.data(), b.data());
  tv::LLTSLV(&nr, &n, l.a.data(), sol.data(), b.data());
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(sol[i], x[i], 8 * epsm);
  tv::LLTSLV(&nr, &n, l.a.data(), b.data(), b.data());
  EXPECT_EQ(b, sol);
  // 3 + 4j is row 3 of column j at leading dimension 4, the padding row that held 99 before any
  // routine ran.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(l.a[3 + 4 * (i < 3 ? i : 0)], 99.0) << "padding row";

  const double two = 2;
  std::vector<double> v{1, -3, 0.25};
  // Input and output are the same vector, so the scaling is done in place: (1, -3, 0.25) times 2.
  tv::SCLMUL(&n, &two, v.data(), v.data());
  EXPECT_EQ(v, (std::vector<double>{2, -6, 0.5}));
}

// R' R for an upper triangular R.
std::vector<std::vector<double>> rtr(const matrix &r) {
  std::vector<std::vector<double>> h(r.n, std::vector<double>(r.n, 0.0));
  for (int i = 0; i < r.n; ++i)
    for (int j = 0; j < r.n; ++j)
      for (int k = 0; k <= std::min(i, j); ++k) h[i][j] += r(k, i) * r(k, j);
  return h;
}

TEST(Qrupdt, GivesTheTriangularFactorOfTheRankOneUpdate) {
  const struct {
    const char *what;
    std::vector<double> u, v;
  } rows[] = {
      {"full u", {1, -2, 0.5}, {0.3, 1, -1}},
      {"u zero below its first element", {2, 0, 0}, {1, 1, 1}},
      {"u with a zero first element (row swap)", {0, 1, 0}, {1, -1, 2}},
      {"u with a zero inside", {1, 0, 3}, {0.5, 0.5, -2}},
  };
  const double rv[3][3] = {{2, 1, -1}, {0, 3, 0.5}, {0, 0, 1.5}};
  for (const auto &row : rows) {
    // A fresh R is built for each row because QRUPDT overwrites it.
    matrix r(3, 3, 0.0);
    for (int i = 0; i < 3; ++i)
      for (int j = i; j < 3; ++j) r(i, j) = rv[i][j];
    // (R + u v')' (R + u v'), the product R*' R* must reproduce.
    matrix full(3, 3, 0.0);
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) full(i, j) = r(i, j) + row.u[i] * row.v[j];
    std::vector<std::vector<double>> want(3, std::vector<double>(3, 0.0));
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j)
        for (int k = 0; k < 3; ++k) want[i][j] += full(k, i) * full(k, j);
    // u is a mutable copy, so row.u is left as given.
    std::vector<double> u = row.u;
    const int nr = 3, n = 3;
    tv::QRUPDT(&nr, &n, r.a.data(), u.data(), row.v.data());
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < i; ++j) EXPECT_NEAR(r(i, j), 0.0, 16 * epsm) << row.what;
    expect_matrix_near(rtr(r), want, 32 * epsm, row.what);
  }
  // u = 0 leaves R as it was.
  matrix r(3, 3, 0.0);
  for (int i = 0; i < 3; ++i)
    for (int j = i; j < 3; ++j) r(i, j) = rv[i][j];
  const matrix before = r;
  std::vector<double> u{0, 0, 0}, v{1, 2, 3};
  const int three = 3;
  // With u = 0 the update is R itself, so every element must come back bit for bit.
  tv::QRUPDT(&three, &three, r.a.data(), u.data(), v.data());
  EXPECT_EQ(r.a, before.a);
}

TEST(Qraux, SwapsAndRotatesTwoRowsFromColumnIOn) {
  matrix r(3, 3, 0.0);
  const double rv[3][3] = {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) r(i, j) = rv[i][j];
  const int nr = 3, n = 3, i2 = 2;
  // Worked: rows 2 and 3 trade places only from column 2 on, so column 1 keeps 4 and 7 while (5,
  // 6) and (8, 9) change rows.
  tv::QRAUX1(&nr, &n, r.a.data(), &i2);  // rows 2 and 3, columns 2 and 3
  EXPECT_EQ(r(1, 0), 4.0);
  EXPECT_EQ(r(1, 1), 8.0);
  EXPECT_EQ(r(2, 2), 6.0);
  EXPECT_EQ(r(2, 0), 7.0);
  // The rotation by (3, 4): c = 0.6, s = 0.8, applied to rows 1 and 2 from column 1.
  matrix q(2, 2, 0.0);
  q(0, 0) = 3;
  q(1, 0) = -4;
  q(0, 1) = 1;
  q(1, 1) = 2;
  const int two = 2, i1 = 1;
  const double a = 3, b = 4;
  // Worked: a = 3 and b = 4 have length 5, so c = 0.6 and s = 0.8; column 1, (3, -4), becomes (5,
  // 0), and column 2, (1, 2), becomes (-1, 2).
  tv::QRAUX2(&two, &two, q.a.data(), &i1, &a, &b);
  EXPECT_NEAR(q(0, 0), 0.6 * 3 + 0.8 * 4, 4 * epsm);
  EXPECT_NEAR(q(1, 0), 0.8 * 3 - 0.6 * 4, 4 * epsm);
  EXPECT_NEAR(q(0, 1), 0.6 * 1 - 0.8 * 2, 4 * epsm);
  EXPECT_NEAR(q(1, 1), 0.8 * 1 + 0.6 * 2, 4 * epsm);
}

// ---- OPTCHK ----------------------------------------------------------------------------------

struct optchk_args {
  int n = 2;
  std::vector<double> x{1, 1}, typsiz{1, 1}, sx{0, 0};
  double fscale = 1, gradtl = 1e-5, dlt = 1, stepmx = 10;
  int itnlim = 100, ndigit = 10, method = 1, iexp = 1, iagflg = 0, iahflg = 0, msg = 0;
  // OPTCHK works through pointers to the fields, so after run each field holds the value OPTCHK
  // left, repaired or not, and msg carries any refusal code.
  void run() {
    const int ipr = 6;
    tv::OPTCHK(&n, x.data(), typsiz.data(), sx.data(), &fscale, &gradtl, &itnlim, &ndigit, &epsm,
               &dlt, &method, &iexp, &iagflg, &iahflg, &stepmx, &msg, &ipr);
  }
};

TEST(Optchk, RepairsWhatItCanAndRefusesTheRest) {
  const struct {
    const char *what;
    void (*set)(optchk_args &);
    int msg;
  } rows[] = {
      {"valid", [](optchk_args &) {}, 0},
      {"MSG 4 without a caller's Hessian", [](optchk_args &a) { a.msg = 4; }, -7},
      {"MSG 6: bit 1 is tested first", [](optchk_args &a) { a.msg = 6; }, -6},
      {"MSG 2 with the caller's gradient", [](optchk_args &a) { a.msg = 2; a.iagflg = 1; }, 2},
      {"N = 0", [](optchk_args &a) { a.n = 0; }, -1},
      {"N = 1 without bit 0", [](optchk_args &a) { a.n = 1; }, -2},
      {"N = 1 with MSG 1", [](optchk_args &a) { a.n = 1; a.msg = 1; }, 1},
      {"GRADTL < 0", [](optchk_args &a) { a.gradtl = -1e-9; }, -3},
      {"GRADTL = 0", [](optchk_args &a) { a.gradtl = 0; }, 0},
      {"ITNLIM = 0", [](optchk_args &a) { a.itnlim = 0; }, -4},
      {"NDIGIT = 0", [](optchk_args &a) { a.ndigit = 0; }, -5},
  };
  // Refusals are negative MSG values; GRADTL 0 passes while any negative GRADTL is refused, and N
  // = 1 passes only with MSG 1 set.
  for (const auto &row : rows) {
    optchk_args a;
    row.set(a);
    const int msg_in = a.msg;
    a.run();
    EXPECT_EQ(a.msg, row.msg == msg_in ? msg_in : row.msg) << row.what;
  }
}

TEST(Optchk, FillsDefaults) {
  optchk_args a;
  // Every value here is out of range; the checks expect each replaced by a default or repaired,
  // with MSG still 0.
  a.method = 7;
  a.iexp = 5;
  a.iagflg = 2;
  a.iahflg = -1;
  a.typsiz = {-3, 0};
  a.fscale = -2;
  a.ndigit = -1;
  a.dlt = 0;
  a.stepmx = 0;
  a.x = {0, 0};
  a.run();
  EXPECT_EQ(a.msg, 0);
  EXPECT_EQ(a.method, 1);
  EXPECT_EQ(a.iexp, 1);
  EXPECT_EQ(a.iagflg, 0);
  EXPECT_EQ(a.iahflg, 0);
  // Worked: TYPSIZ (-3, 0) becomes (3, 1), the absolute value with 0 replaced by 1, and SX is its
  // reciprocal, (1/3, 1).
  EXPECT_EQ(a.typsiz, (std::vector<double>{3, 1}));
  EXPECT_EQ(a.sx, (std::vector<double>{1.0 / 3, 1}));
  EXPECT_EQ(a.fscale, 2.0);
  EXPECT_EQ(a.ndigit, 15);
  // With x = 0 the default STEPMX is 1000; for b below, x = (3000, 4000), of length 5000, gives
  // 1000 * 5000 = 5e6.
  EXPECT_EQ(a.stepmx, 1000.0);
  EXPECT_EQ(a.dlt, -1.0) << "DLT 0 becomes -1 and stays -1";

  optchk_args b;
  b.x = {3000, 4000};
  b.stepmx = -1;
  b.fscale = 0;
  b.dlt = 5;
  b.run();
  EXPECT_EQ(b.stepmx, 5e6);
  EXPECT_EQ(b.fscale, 1.0);
  // DLT 5 is kept because it is under STEPMX, unlike case c where DLT 5 is cut to STEPMX 2.
  EXPECT_EQ(b.dlt, 5.0);

  // The squares of a starting point beyond 1e154 overflow; 1000 times its length does not.
  optchk_args d;
  d.x = {3e160, 4e160};
  d.stepmx = 0;
  d.run();
  // Worked: the length of (3e160, 4e160) is 5e160, so STEPMX is 1000 times that, 5e163, within 4
  // rounding units.
  EXPECT_NEAR(d.stepmx, 5e163, 5e163 * 4 * epsm);

  optchk_args c;
  c.dlt = 5;
  c.stepmx = 2;
  c.method = 3;
  c.iexp = 0;
  c.run();
  EXPECT_EQ(c.dlt, 2.0);
  EXPECT_EQ(c.method, 3);
  EXPECT_EQ(c.iexp, 0);
}

// ---- OPTSTP ----------------------------------------------------------------------------------

struct optstp_args {
  int n = 2;
  std::vector<double> xpls{1, 2}, gpls{1, 1}, x{0, 0}, sx{1, 1};
  double fpls = 1, gradtl = 1e-5, steptl = 1e-5, fscale = 1;
  // ITRMCD starts at -9 so a code left unwritten shows; ICSCMX is the running count of consecutive
  // long steps and is kept between runs.
  int itncnt = 1, icscmx = 0, itrmcd = -9, itnlim = 10, iretcd = 0, mxtake = 0;
  int run() {
    const int ipr = 6, msg = 0;
    tv::OPTSTP(&n, xpls.data(), &fpls, gpls.data(), x.data(), &itncnt, &icscmx, &itrmcd, &gradtl,
               &steptl, sx.data(), &fscale, &itnlim, &iretcd, &mxtake, &ipr, &msg);
    return itrmcd;
  }
};

TEST(Optstp, GivesTheTerminationCodesInOrder) {
  const struct {
    const char *what;
    void (*set)(optstp_args &);
    int itrmcd;
  } rows[] = {
      {"go on", [](optstp_args &) {}, 0},
      {"global step failed", [](optstp_args &a) { a.iretcd = 1; a.gpls = {0, 0}; }, 3},
      {"small gradient", [](optstp_args &a) { a.gpls = {1e-6, -1e-6}; }, 1},
      // |g| max(|x|, 1) / max(|f|, fscale): 1e-6 * 2 / 0.1 = 2e-5 > 1e-5 with FSCALE 0.1 ...
      {"gradient relative to f", [](optstp_args &a) { a.gpls = {0, 1e-6}; a.fscale = 0.1; a.fpls = 0.01; }, 0},
      // ... and |f| = 3000 when that is larger: 0.1 * 2 / 3000 > 1e-5 >= 0.01 * 2 / 3000.
      {"gradient relative to a large f", [](optstp_args &a) { a.gpls = {0, 1e-1}; a.fpls = -3000; }, 0},
      {"smaller gradient relative to a large f", [](optstp_args &a) { a.gpls = {0, 1e-2}; a.fpls = -3000; }, 1},
      {"first test at ITNCNT 0: no step test", [](optstp_args &a) { a.itncnt = 0; a.x = a.xpls; }, 0},
      {"no iteration limit at ITNCNT 0", [](optstp_args &a) { a.itncnt = 0; a.itnlim = 0; }, 0},
      {"small step", [](optstp_args &a) { a.x = {1 + 1e-6, 2 - 1e-5}; }, 2},
      {"step relative to 1/SX", [](optstp_args &a) { a.x = {1 + 1e-6, 2}; a.xpls = {1, 2}; a.sx = {1e-3, 1}; }, 2},
      {"iteration limit", [](optstp_args &a) { a.itncnt = 10; }, 4},
      {"iteration limit before the long-step count", [](optstp_args &a) { a.itncnt = 10; a.mxtake = 1; a.icscmx = 4; }, 4},
      {"fourth long step", [](optstp_args &a) { a.mxtake = -1; a.icscmx = 3; }, 0},
      {"fifth long step", [](optstp_args &a) { a.mxtake = -1; a.icscmx = 4; }, 5},
      {"a gradient that is not a number", [](optstp_args &a) { a.gpls = {NAN, 0}; }, 0},
      {"a step that is not a number", [](optstp_args &a) { a.gpls = {1, 1}; a.x = {NAN, 2}; }, 0},
  };
  for (const auto &row : rows) {
    // Defaults: g = (1, 1) at xpls = (1, 2) with f 1 gives a relative gradient of 1 * 2 / 1 = 2,
    // and x = 0 gives relative steps of 1, so nothing stops.
    optstp_args a;
    row.set(a);
    // Worked for two rows: gradient (1e-6, -1e-6) gives 1e-6 * 2 / 1 = 2e-6 <= 1e-5, code 1; x =
    // (1 + 1e-6, 2 - 1e-5) gives steps 1e-6 / 1 and 1e-5 / 2, both <= 1e-5, code 2.
    EXPECT_EQ(a.run(), row.itrmcd) << row.what;
  }
}

TEST(Optstp, CountsConsecutiveLongStepsAndResetsOnAShortOne) {
  // One instance serves every run, so ICSCMX carries over: each MXTAKE 1 adds one, the 0 resets
  // it, and the fifth in a row gives code 5.
  optstp_args a;
  std::vector<int> codes;
  for (int mx : {1, 1, 1, 1, 0, 1, 1, 1, 1, 1}) {
    a.mxtake = mx;
    codes.push_back(a.run());
  }
  // Worked: the count goes 1, 2, 3, 4, back to 0, then 1 to 5; only the last run reaches 5.
  EXPECT_EQ(codes, (std::vector<int>{0, 0, 0, 0, 0, 0, 0, 0, 0, 5}));
  EXPECT_EQ(a.icscmx, 5);
}

}  // namespace
