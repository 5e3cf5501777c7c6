// A VBA caller of Tarvex, through the stand-in VBA runtime (hosts/vba): the module below, statement
// by statement, with arrays dimensioned as VBA dimensions them and every scalar passed ByRef.
//
//   Declare Sub TvDgesv Lib "Tarvex_32" (N As Long, A() As Double, IPiv() As Long, B() As Double, _
//                                        Info As Long, NRHS As Long)
//   ...
//   Dim A(1 To 3, 1 To 3) As Double, B(1 To 3) As Double, IPiv(1 To 3) As Long
//   ANorm = TvDlange("1", 3, 3, A, Info)
//   TvDgesv 3, A, IPiv, B, Info, 1
//   TvDgecon "1", 3, A, ANorm, RCond, Info
#include <cstdio>

#include "tarvex_vba.h"
#include "vba_host.h"

int main() {
  using vba::element;
  int32_t info = 0, n = 3, nrhs = 1;

  // A = [4 1 0; 1 4 1; 0 1 4], b = A (1, 2, 3); A kept twice: once to factor, once to keep.
  const std::vector<double> a_values = {4, 1, 0, 1, 4, 1, 0, 1, 4};
  vba::array A = vba::array::matrix(1, 1, 3, 3, a_values);
  vba::array B = vba::array::doubles(1, {6, 12, 14});
  vba::array IPiv(element::Long, {{1, 3}});
  double anorm = vba::call(TvDlange, "1", n, n, A, info);
  vba::call(TvDgesv, n, A, IPiv, B, info, nrhs);
  std::printf("TvDgesv: x = %g %g %g (Info %d)\n", B.at<double>(1), B.at<double>(2), B.at<double>(3),
              info);
  double rcond = 0;
  vba::call(TvDgecon, "1", n, A, anorm, rcond, info);
  std::printf("TvDgecon: one-norm condition number %.6g (Info %d)\n", 1.0 / rcond, info);

  // The eigenvalues of the same matrix, held in a larger array S(0 To 4, 0 To 2).
  vba::array S(element::Double, {{0, 4}, {0, 2}});
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i) S.at<double>(i, j) = a_values[i + 3 * j];
  vba::array W(element::Double, {{1, 3}});
  vba::call(TvDsyev, "N", "U", n, S, W, info);
  std::printf("TvDsyev: eigenvalues %.6g %.6g %.6g (Info %d)\n", W.at<double>(1), W.at<double>(2),
              W.at<double>(3), info);

  // A least-squares line y = c0 + c1 t through four points, and the variances of c0 and c1.
  vba::array X = vba::array::matrix(1, 1, 4, 2, {1, 1, 1, 1, 0, 1, 2, 3});
  vba::array Y = vba::array::doubles(1, {1.1, 1.9, 3.2, 3.9});
  int32_t m = 4, two = 2, job = 0;
  vba::call(TvDgels, "N", m, two, X, Y, info, nrhs);
  std::printf("TvDgels: y = %.6g + %.6g t (Info %d)\n", Y.at<double>(1), Y.at<double>(2), info);
  vba::array Ci(element::Double, {{1, 2}});
  vba::call(TvDgecov, job, two, X, Ci, info);
  std::printf("TvDgecov: diagonal of (X^T X)^-1 %.6g %.6g (Info %d)\n", Ci.at<double>(1),
              Ci.at<double>(2), info);

  // Pivots dimensioned As Integer: too narrow for the Longs LAPACK writes; refused, nothing reported.
  vba::array Narrow(element::Integer, {{1, 3}});
  vba::call(TvDgesv, n, A, Narrow, B, info, nrhs);
  std::printf("TvDgesv with Integer pivots: Info %d\n", info);
  // An unknown norm letter reaches LAPACK, which refuses it; the C layer reports it.
  std::fflush(stdout);
  vba::call(TvDgecon, "X", n, A, anorm, rcond, info);
  std::printf("TvDgecon with norm \"X\": Info %d\n", info);

  std::vector<std::string> faults = vba::take_lock_faults();
  std::printf("array locks left behind: %zu\n", faults.size());
  return faults.empty() ? 0 : 1;
}
