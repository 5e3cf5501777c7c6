// The stand-in VBA caller: arrays laid out as the VBA runtime lays them out, scalars by reference,
// the statements on array variables, and the lock-balance check.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "vba_host.h"

namespace {

using vba::element;

// An array with FADF_HAVEVARTYPE keeps its VARTYPE in the four bytes just before the descriptor.
// memcpy reads them without assuming alignment.
std::uint32_t vartype_before(const SAFEARRAY *psa) {
  std::uint32_t vt;
  std::memcpy(&vt, reinterpret_cast<const unsigned char *>(psa) - 4, 4);
  return vt;
}

TEST(VbaHost, ArraysAreLaidOutAsTheRuntimeLaysThemOut) {
  struct row {
    const char *what;
    element type;
    std::initializer_list<vba::bounds> dims;
    std::uint32_t size;
    std::uint32_t vt;
  } rows[] = {
      {"Dim a(1 To 3, 0 To 4) As Double", element::Double, {{1, 3}, {0, 4}}, 8, 5},
      {"Dim p(0 To 9) As Long", element::Long, {{0, 9}}, 4, 3},
      {"Dim s(-1 To 1) As Single", element::Single, {{-1, 1}}, 4, 4},
      {"Dim k(2 To 3, 1 To 1, 5 To 7) As Integer", element::Integer, {{2, 3}, {1, 1}, {5, 7}}, 2, 2},
  };
  for (const row &r : rows) {
    vba::array a(r.type, r.dims);
    const SAFEARRAY *psa = a.descriptor();
    EXPECT_EQ(psa->cDims, r.dims.size()) << r.what;
    EXPECT_EQ(psa->fFeatures, FADF_HAVEVARTYPE) << r.what;
    EXPECT_EQ(psa->cbElements, r.size) << r.what;
    EXPECT_EQ(psa->cLocks, 0u) << r.what;
    EXPECT_EQ(vartype_before(psa), r.vt) << r.what;
    const SAFEARRAYBOUND *stored = psa->rgsabound;
    std::size_t d = 0;
    for (const vba::bounds &b : r.dims) {  // the leftmost dimension is stored last
      // For a(1 To 3, 0 To 4), stored[1] holds lower bound 1 with 3 elements, and stored[0] holds
      // lower bound 0 with 5.
      const SAFEARRAYBOUND &s = stored[r.dims.size() - 1 - d++];
      EXPECT_EQ(s.lLbound, b.lower) << r.what;
      EXPECT_EQ(s.cElements, static_cast<std::uint32_t>(b.upper - b.lower + 1)) << r.what;
    }
  }
}

TEST(VbaHost, TwoDimensionalArraysAreColumnMajor) {
  // Column-major storage puts a(i, j) at (i - 0) + 2 * (j - 1). For example a(1, 3) is at 1 + 2 *
  // 2 = 5, holding 23.
  vba::array a = vba::array::matrix(0, 1, 2, 3, {11, 21, 12, 22, 13, 23});  // a(0 To 1, 1 To 3)
  struct row {
    int i, j;
    double value;
    std::ptrdiff_t position;
  } rows[] = {{0, 1, 11, 0}, {1, 1, 21, 1}, {0, 2, 12, 2}, {1, 3, 23, 5}};
  for (const row &r : rows) {
    EXPECT_EQ(a.at<double>(r.i, r.j), r.value);
    EXPECT_EQ(&a.at<double>(r.i, r.j) - static_cast<double *>(a.descriptor()->pvData), r.position);
  }
  // The lower bound is -1, so index 1 is the third element.
  vba::array p = vba::array::longs(-1, {4, 5, 6});
  EXPECT_EQ(p.at<std::int32_t>(-1), 4);
  EXPECT_EQ(p.at<std::int32_t>(1), 6);
}

TEST(VbaHost, StatementsOnArrayVariables) {
  vba::array v = vba::array::doubles(1, {1, 2, 3});
  // Growing keeps the elements and fills the new one with zero; shrinking drops the tail.
  EXPECT_TRUE(vba::redim_preserve(v.ref(), 4));
  EXPECT_EQ(v.as_doubles(), (std::vector<double>{1, 2, 3, 0}));
  EXPECT_TRUE(vba::redim_preserve(v.ref(), 2));
  EXPECT_EQ(v.as_doubles(), (std::vector<double>{1, 2}));
  v.descriptor()->cLocks = 1;  // "This array is fixed or temporarily locked"
  // While cLocks is non-zero, all three statements refuse and leave the array as it was.
  EXPECT_FALSE(vba::redim(v.ref(), element::Double, {{1, 5}}));
  EXPECT_FALSE(vba::redim_preserve(v.ref(), 5));
  EXPECT_FALSE(vba::erase(v.ref()));
  v.descriptor()->cLocks = 0;
  // A plain ReDim may change both the element type and the number of dimensions.
  EXPECT_TRUE(vba::redim(v.ref(), element::Long, {{0, 1}, {0, 1}}));
  EXPECT_EQ(v.descriptor()->cDims, 2);
  EXPECT_TRUE(vba::erase(v.ref()));
  EXPECT_EQ(v.descriptor(), nullptr);
}

// Entry points of the shape of the Tv layer, good and faulty.
void adds(int *n, double *x, SAFEARRAY **a, int *info) {
  *x += *n;
  *info = (*a == nullptr) ? -3 : 0;
}
void leaves_a_lock(SAFEARRAY **a, int *info) {
  ++(*a)->cLocks;
  *info = 0;
}
double first_letter(const char *s, int *info) {
  *info = 0;
  return s == nullptr ? 0 : s[0];
}

TEST(VbaHost, CallsPassScalarsByReferenceAndCheckLocks) {
  // info starts at 99, so reading 0 afterwards shows that the entry point wrote it.
  int n = 2, info = 99;
  double x = 1.5;
  vba::array a(element::Double, {{1, 2}});
  vba::call(adds, n, x, a, info);
  EXPECT_EQ(x, 3.5);
  EXPECT_EQ(info, 0);
  vba::array none;
  vba::call(adds, 3, x, none, info);  // a literal gets a temporary, as in VBA
  EXPECT_EQ(x, 6.5);
  EXPECT_EQ(info, -3);
  EXPECT_TRUE(vba::take_lock_faults().empty());

  // The lock taken inside the call is never released, so the call records one lock fault.
  // take_lock_faults hands the list over and empties it, which the second take shows.
  vba::call(leaves_a_lock, a, info);
  EXPECT_EQ(vba::take_lock_faults().size(), 1u);
  EXPECT_TRUE(vba::take_lock_faults().empty());
  // The count goes back to zero by hand, since the entry point never released its lock.
  a.descriptor()->cLocks = 0;

  EXPECT_EQ(vba::call(first_letter, "f", info), 'f');
  EXPECT_EQ(vba::call(first_letter, vba::vbNullString, info), 0);
}

}  // namespace
