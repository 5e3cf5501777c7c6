// The core library as a VBA module uses it on Windows: loaded by full path from the deliverables'
// folder (as a Declare statement loads it, nothing on the search path), entry points bound by name
// and declared here as the VBA module declares them, arrays made by the system's OLE Automation
// library, reports through the message library beside the core in the system locale's language.
#include <gtest/gtest.h>
#include <windows.h>
#include <oleauto.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "capture.h"

namespace fs = std::filesystem;

namespace {

struct dcomplex {
  double re, im;
};

// The Declare statements.
using TvDgesv_t = void(__stdcall *)(int32_t *n, SAFEARRAY **a, SAFEARRAY **ipiv, SAFEARRAY **b,
                                    int32_t *info, int32_t *nrhs);
using TvBesj0_t = double(__stdcall *)(double *x, int32_t *info);
using TvCadd_t = dcomplex(__stdcall *)(dcomplex *z1, dcomplex *z2);
using TvDlange_t = double(__stdcall *)(const char *norm, int32_t *m, int32_t *n, SAFEARRAY **a,
                                       int32_t *info);
using dgesv_t = void (*)(int n, int nrhs, int lda, double *a, int *ipiv, int ldb, double *b,
                         int *info);
using x_besj0_t = double (*)(double x, int *err);
using x_ccot_t = dcomplex (*)(dcomplex z, int *err);

fs::path deliverables() {
  const char *bin = std::getenv("TV_BIN");
  return fs::path(bin ? bin : ".");
}

const char *const core_name = sizeof(void *) == 8 ? "Tarvex.dll" : "Tarvex_32.dll";

class CoreLibrary : public ::testing::Test {
 protected:
  void SetUp() override {
    core_ = LoadLibraryW((deliverables() / core_name).wstring().c_str());
    ASSERT_NE(core_, nullptr) << "LoadLibrary failed: " << GetLastError();
  }
  void TearDown() override {
    if (core_) FreeLibrary(core_);
  }
  template <typename T>
  T bind(const char *name) {
    T f = reinterpret_cast<T>(reinterpret_cast<void *>(GetProcAddress(core_, name)));
    EXPECT_NE(f, nullptr) << name;
    return f;
  }
  HMODULE core_ = nullptr;
};

// A Double matrix A(lb To lb + rows - 1, lb To lb + cols - 1), filled column by column.
SAFEARRAY *matrix(LONG lb, ULONG rows, ULONG cols, const double *values) {
  SAFEARRAYBOUND bounds[2] = {{rows, lb}, {cols, lb}};
  SAFEARRAY *sa = SafeArrayCreate(VT_R8, 2, bounds);
  double *data = nullptr;
  SafeArrayAccessData(sa, reinterpret_cast<void **>(&data));
  for (ULONG k = 0; k < rows * cols; ++k) data[k] = values[k];
  SafeArrayUnaccessData(sa);
  return sa;
}

SAFEARRAY *vector(VARTYPE vt, LONG lb, ULONG count) {
  SAFEARRAYBOUND bound = {count, lb};
  return SafeArrayCreate(vt, 1, &bound);
}

double element(SAFEARRAY *sa, LONG i) {
  double v = 0;
  SafeArrayGetElement(sa, &i, &v);
  return v;
}

// The system of the tests: 2x + y = 3, x + 3y = 5, with the solution (0.8, 1.4).
const double system_a[4] = {2, 1, 1, 3};
const double system_b[2] = {3, 5};

TEST_F(CoreLibrary, TvDgesvSolvesInArraysOfEitherLowerBound) {
  auto TvDgesv = bind<TvDgesv_t>("TvDgesv");
  for (LONG lb : {0, 1}) {
    SAFEARRAY *a = matrix(lb, 2, 2, system_a);
    SAFEARRAY *b = vector(VT_R8, lb, 2);
    for (LONG i = 0; i < 2; ++i) {
      LONG at = lb + i;
      double v = system_b[i];
      SafeArrayPutElement(b, &at, &v);
    }
    SAFEARRAY *ipiv = vector(VT_I4, lb, 2);
    int32_t n = 2, nrhs = 1, info = 99;
    TvDgesv(&n, &a, &ipiv, &b, &info, &nrhs);
    EXPECT_EQ(info, 0) << "lower bound " << lb;
    EXPECT_NEAR(element(b, lb), 0.8, 1e-15) << "lower bound " << lb;
    EXPECT_NEAR(element(b, lb + 1), 1.4, 1e-15) << "lower bound " << lb;
    EXPECT_EQ(a->cLocks, 0u);
    EXPECT_EQ(b->cLocks, 0u);
    EXPECT_EQ(ipiv->cLocks, 0u);
    SafeArrayDestroy(a);
    SafeArrayDestroy(b);
    SafeArrayDestroy(ipiv);
  }
}

// IPiv must be a Long array: one of Doubles or Variants, as OLE Automation makes them on either
// width, is refused with Info -3 and nothing written.
TEST_F(CoreLibrary, TvDgesvRefusesAnIPivThatIsNotLong) {
  auto TvDgesv = bind<TvDgesv_t>("TvDgesv");
  for (VARTYPE vt : {VT_R8, VT_VARIANT}) {
    SAFEARRAY *a = matrix(1, 2, 2, system_a);
    SAFEARRAY *b = matrix(1, 2, 1, system_b);
    SAFEARRAY *ipiv = vector(vt, 1, 2);
    int32_t n = 2, nrhs = 1, info = 99;
    TvDgesv(&n, &a, &ipiv, &b, &info, &nrhs);
    EXPECT_EQ(info, -3) << "VARTYPE " << vt;
    EXPECT_EQ(static_cast<double *>(b->pvData)[0], system_b[0]) << "VARTYPE " << vt;
    EXPECT_EQ(static_cast<double *>(b->pvData)[1], system_b[1]) << "VARTYPE " << vt;
    EXPECT_EQ(a->cLocks + b->cLocks + ipiv->cLocks, 0u) << "VARTYPE " << vt;
    SafeArrayDestroy(a);
    SafeArrayDestroy(b);
    SafeArrayDestroy(ipiv);
  }
}

// An array the caller holds locked stays locked exactly once after the call.
TEST_F(CoreLibrary, ALockedArrayKeepsTheCallersLock) {
  auto TvDgesv = bind<TvDgesv_t>("TvDgesv");
  SAFEARRAY *a = matrix(1, 2, 2, system_a);
  SAFEARRAY *b = matrix(1, 2, 1, system_b);
  SAFEARRAY *ipiv = vector(VT_I4, 1, 2);
  ASSERT_EQ(SafeArrayLock(b), S_OK);
  int32_t n = 2, nrhs = 1, info = 99;
  TvDgesv(&n, &a, &ipiv, &b, &info, &nrhs);
  EXPECT_EQ(info, 0);
  EXPECT_EQ(b->cLocks, 1u);
  EXPECT_EQ(SafeArrayDestroy(b), DISP_E_ARRAYISLOCKED);
  ASSERT_EQ(SafeArrayUnlock(b), S_OK);
  EXPECT_NEAR(static_cast<double *>(b->pvData)[1], 1.4, 1e-15);
  SafeArrayDestroy(a);
  SafeArrayDestroy(b);
  SafeArrayDestroy(ipiv);
}

// A fixed-size array (Dim A(1 To 2, 1 To 2) As Double): a static descriptor over the caller's own
// memory, which the library uses in place.
TEST_F(CoreLibrary, FixedSizeArraysAreUsedInPlace) {
  auto TvDgesv = bind<TvDgesv_t>("TvDgesv");
  double a_data[4] = {system_a[0], system_a[1], system_a[2], system_a[3]};
  double b_data[2] = {system_b[0], system_b[1]};
  int32_t p_data[2] = {0, 0};
  auto fixed = [](void *data, USHORT dims, ULONG rows, ULONG cols, ULONG size) {
    SAFEARRAY *sa = nullptr;
    SafeArrayAllocDescriptor(dims, &sa);
    sa->fFeatures = FADF_STATIC | FADF_FIXEDSIZE;
    sa->cbElements = size;
    sa->pvData = data;
    sa->rgsabound[0] = {dims == 2 ? cols : rows, 1};
    if (dims == 2) sa->rgsabound[1] = {rows, 1};
    return sa;
  };
  SAFEARRAY *a = fixed(a_data, 2, 2, 2, 8);
  SAFEARRAY *b = fixed(b_data, 1, 2, 1, 8);
  SAFEARRAY *ipiv = fixed(p_data, 1, 2, 1, 4);
  int32_t n = 2, nrhs = 1, info = 99;
  TvDgesv(&n, &a, &ipiv, &b, &info, &nrhs);
  EXPECT_EQ(info, 0);
  EXPECT_NEAR(b_data[0], 0.8, 1e-15);
  EXPECT_NEAR(b_data[1], 1.4, 1e-15);
  EXPECT_EQ(a->cLocks + b->cLocks + ipiv->cLocks, 0u);
  SafeArrayDestroyDescriptor(a);
  SafeArrayDestroyDescriptor(b);
  SafeArrayDestroyDescriptor(ipiv);
}

TEST_F(CoreLibrary, ScalarAndComplexEntryPointsOfTheThreeLayers) {
  auto TvBesj0 = bind<TvBesj0_t>("TvBesj0");
  auto x_besj0 = bind<x_besj0_t>("x_besj0");
  auto TvCadd = bind<TvCadd_t>("TvCadd");
  auto x_ccot = bind<x_ccot_t>("x_ccot");
  auto TvDlange = bind<TvDlange_t>("TvDlange");
  auto dgesv = bind<dgesv_t>("_dgesv");
  // J0(2) (Abramowitz and Stegun, table 9.1).
  double x = 2;
  int32_t info = 99;
  EXPECT_NEAR(TvBesj0(&x, &info), 0.2238907791412357, 1e-15);
  EXPECT_EQ(info, 0);
  int err = 99;
  EXPECT_NEAR(x_besj0(2.0, &err), 0.2238907791412357, 1e-15);
  EXPECT_EQ(err, 0);
  dcomplex z1{1.5, -2}, z2{0.25, 4};
  dcomplex s = TvCadd(&z1, &z2);
  EXPECT_EQ(s.re, 1.75);
  EXPECT_EQ(s.im, 2.0);
  // cot(0.7 + 0.3i), from the closed form cot z = (sin 2x - i sinh 2y) / (cosh 2y - cos 2x).
  dcomplex c = x_ccot({0.7, 0.3}, &err);
  EXPECT_NEAR(c.re, 0.9704102389918897, 2e-16);
  EXPECT_NEAR(c.im, -0.6269372612388379, 2e-16);
  EXPECT_EQ(err, 0);
  SAFEARRAY *a = matrix(1, 2, 2, system_a);
  int32_t m = 2, n = 2;
  EXPECT_EQ(TvDlange("1", &m, &n, &a, &info), 4.0);  // the largest column sum
  SafeArrayDestroy(a);
  double ac[4] = {2, 1, 1, 3}, b[2] = {3, 5};
  int ipiv[2], cinfo = 99;
  dgesv(2, 1, 2, ac, ipiv, 2, b, &cinfo);
  EXPECT_EQ(cinfo, 0);
  EXPECT_NEAR(b[0], 0.8, 1e-15);
  EXPECT_NEAR(b[1], 1.4, 1e-15);
}

// The lines the message library beside the core writes, in the language of the system locale
// (English, or Japanese for 1041, as Shift-JIS bytes): LAPACK's -1 from dgesv, and its 2 for a
// matrix whose second pivot is zero.
std::string illegal_value_line() {
  if (GetSystemDefaultLCID() == 1041)
    return tvtest::to_shift_jis("** dgesvの呼び出しで第1パラメータの値が正しくありません\n");
  return "** On entry to dgesv, parameter number 1 had an illegal value\n";
}

std::string error_number_line() {
  if (GetSystemDefaultLCID() == 1041)
    return tvtest::to_shift_jis("** dgesvでエラー(No.2)が発生しました\n");
  return "** Error number 2 occurred in dgesv\n";
}

TEST_F(CoreLibrary, ReportsGoThroughTheMessageLibraryBesideTheCore) {
  auto TvDgesv = bind<TvDgesv_t>("TvDgesv");
  auto dgesv = bind<dgesv_t>("_dgesv");
  const double singular[4] = {1, 2, 2, 4};
  SAFEARRAY *a = matrix(1, 2, 2, singular);
  SAFEARRAY *b = matrix(1, 2, 1, system_b);
  SAFEARRAY *ipiv = vector(VT_I4, 1, 2);
  int32_t n = 2, nrhs = 1, info = 99;
  std::string err = tvtest::capture_stderr([&] { TvDgesv(&n, &a, &ipiv, &b, &info, &nrhs); });
  EXPECT_EQ(info, 2);
  EXPECT_EQ(err, error_number_line());
  int cinfo = 99;
  double ac[4], bc[2];
  int p[2];
  err = tvtest::capture_stderr([&] { dgesv(-1, 1, 2, ac, p, 2, bc, &cinfo); });
  EXPECT_EQ(cinfo, -1);
  EXPECT_EQ(err, illegal_value_line());
  SafeArrayDestroy(a);
  SafeArrayDestroy(b);
  SafeArrayDestroy(ipiv);
}

// A copy of the core library in a folder of its own, run from a current folder that holds the
// message library: the report finds no message library beside the core and writes nothing.
TEST(CoreLibraryAlone, NeverTakesTheMessageLibraryFromTheCurrentFolder) {
  fs::path base = fs::temp_directory_path() / ("tarvex-alone-" + std::to_string(GetCurrentProcessId()));
  fs::remove_all(base);
  fs::create_directories(base / "core");
  fs::create_directories(base / "cwd");
  fs::copy_file(deliverables() / core_name, base / "core" / core_name);
  fs::copy_file(deliverables() / "Diagout_32.dll", base / "cwd" / "Diagout_32.dll");
  fs::path before = fs::current_path();
  fs::current_path(base / "cwd");
  HMODULE core = LoadLibraryW((base / "core" / core_name).wstring().c_str());
  ASSERT_NE(core, nullptr);
  auto dgesv = reinterpret_cast<dgesv_t>(reinterpret_cast<void *>(GetProcAddress(core, "_dgesv")));
  ASSERT_NE(dgesv, nullptr);
  int info = 99;
  double a[4], b[2];
  int p[2];
  EXPECT_EQ(tvtest::capture_stderr([&] { dgesv(-1, 1, 2, a, p, 2, b, &info); }), "");
  EXPECT_EQ(info, -1);
  FreeLibrary(core);
  fs::current_path(before);
  fs::remove_all(base);
}

}  // namespace
