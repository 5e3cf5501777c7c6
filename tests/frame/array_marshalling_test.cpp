// The marshalling between VBA arrays and plain arrays: what each check accepts and refuses, the
// lock count after every call, and the vectors made for VBA procedures.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <vector>

#include "allocation_seam.h"
#include "array_marshalling.h"
#include "safearray_routines.h"
#include "vba_host.h"

namespace {

using namespace tv;
using vba::element;

// A descriptor for one table row, made fresh for each row; nullptr is an undimensioned array.
using maker = std::function<vba::array()>;

vba::array undimensioned() { return vba::array(); }
// Captures the element type and bounds by value, so each call builds a new descriptor and no row
// sees another row's lock count.
maker shaped(element type, std::initializer_list<vba::bounds> dims) {
  std::vector<vba::bounds> d(dims);
  return [type, d] {
    vba::array a;
    // ref() gives the address of the array's descriptor pointer, so the new descriptor is owned by
    // the vba::array.
    SAFEARRAY **var = a.ref();
    *var = vba::make_descriptor(type, d);
    return a;
  };
}

// An array of Variants (16-byte elements) with the given dimensions: a Double array of twice the
// elements, whose descriptor is made to say so. The host frees it by its data pointer alone.
maker variants(std::initializer_list<vba::bounds> dims) {
  std::vector<vba::bounds> d(dims);
  return [d] {
    std::vector<vba::bounds> doubled(d);
    // The leftmost dimension is widened to twice its count of Doubles. For {1, 3}, upper becomes 3
    // + 3 = 6: six Doubles, 48 bytes, the size of three 16-byte Variants.
    doubled.front().upper += doubled.front().upper - doubled.front().lower + 1;
    vba::array a;
    SAFEARRAY **var = a.ref();
    *var = vba::make_descriptor(element::Double, doubled);
    (*var)->cbElements = 16;
    (*var)->rgsabound[d.size() - 1].cElements /= 2;  // the leftmost dimension is stored last
    // 12 is VT_VARIANT. With FADF_HAVEVARTYPE, the element type is kept in the 4 bytes just before
    // the descriptor, so this makes the array report Variant elements.
    const std::uint32_t vt_variant = 12;
    std::memcpy(reinterpret_cast<unsigned char *>(*var) - 4, &vt_variant, 4);
    return a;
  };
}

// An accepted array leaves exactly one lock until sa_release_data. A refused one leaves none. A
// one-dimensional array gets its extent written even when its length or element size is then
// refused ("need 6", "Integers where Longs are read"). An undimensioned or multi-dimensional array
// leaves the extent at 99.
TEST(SaVectorData, AcceptsOneDimensionalArraysLongEnoughWithElementsOfTheSizeRead) {
  struct row {
    const char *what;
    maker make;
    int need;
    std::uint32_t element_size;
    bool accepted;
    int extent;  // expected *extent (99: not written)
  } rows[] = {
      {"an undimensioned array", undimensioned, 0, 8, false, 99},
      {"V(0 To 4) with need 5", shaped(element::Double, {{0, 4}}), 5, 8, true, 5},
      {"V(0 To 4) with need 6", shaped(element::Double, {{0, 4}}), 6, 8, false, 5},
      {"V(-3 To 1) with need 5", shaped(element::Double, {{-3, 1}}), 5, 8, true, 5},
      {"V(1 To 6) longer than needed", shaped(element::Double, {{1, 6}}), 2, 8, true, 6},
      {"a two-dimensional array", shaped(element::Double, {{1, 5}, {1, 1}}), 5, 8, false, 99},
      {"a three-dimensional array", shaped(element::Double, {{1, 5}, {1, 1}, {1, 1}}), 1, 8, false, 99},
      {"Longs where Longs are read", shaped(element::Long, {{1, 3}}), 3, 4, true, 3},
      {"Integers where Longs are read", shaped(element::Integer, {{1, 3}}), 3, 4, false, 3},
      {"Singles where Doubles are read", shaped(element::Single, {{1, 3}}), 3, 8, false, 3},
      {"Longs where Doubles are read", shaped(element::Long, {{1, 3}}), 3, 8, false, 3},
      // Wider elements would be misread: a Double IPiv got LAPACK's pivots packed two to a Double.
      {"Doubles where Longs are read", shaped(element::Double, {{1, 3}}), 3, 4, false, 3},
      {"Variants where Doubles are read", variants({{1, 3}}), 3, 8, false, 3},
      {"Variants where Longs are read", variants({{1, 3}}), 3, 4, false, 3},
  };
  for (const row &r : rows) {
    vba::array a = r.make();
    SAFEARRAY *psa = a.descriptor();
    int extent = 99;
    void *data = sa_vector_data(psa, r.need, &extent, r.element_size);
    EXPECT_EQ(data != nullptr, r.accepted) << r.what;
    EXPECT_EQ(extent, r.extent) << r.what;
    // An undimensioned array has no descriptor, so there is no lock count to check.
    if (psa == nullptr) continue;
    EXPECT_EQ(psa->cLocks, r.accepted ? 1u : 0u) << r.what;
    if (r.accepted) {
      EXPECT_EQ(data, psa->pvData) << r.what;
    }
    // Called for refused rows too: with a null data pointer it unlocks nothing and returns S_OK.
    EXPECT_EQ(sa_release_data(psa, data), S_OK) << r.what;
    EXPECT_EQ(psa->cLocks, 0u) << r.what;
  }
}

TEST(SaVectorData, NeverLeavesALockOnRefusal) {
  // At the lock limit the lock fails; without data the array is refused after the lock was taken.
  vba::array full(element::Double, {{1, 3}});
  // 0xFFFF is the highest lock count, so SafeArrayLock fails here and the count must come back
  // unchanged.
  full.descriptor()->cLocks = 0xFFFF;
  int extent = 0;
  EXPECT_EQ(sa_vector_data(full.descriptor(), 3, &extent, 8), nullptr);
  EXPECT_EQ(full.descriptor()->cLocks, 0xFFFFu);
  // Unlocked again before the array goes out of scope.
  full.descriptor()->cLocks = 0;

  // Bounds 0 To -1: zero elements.
  vba::array empty(element::Double, {{0, -1}});
  void *saved = empty.descriptor()->pvData;
  // With no data pointer the lock succeeds but the array is refused. It must be unlocked again,
  // which the count of 0 below checks.
  empty.descriptor()->pvData = nullptr;
  EXPECT_EQ(sa_vector_data(empty.descriptor(), 0, &extent, 8), nullptr);
  EXPECT_EQ(empty.descriptor()->cLocks, 0u);
  // Puts the storage back so the array is freed as it was made.
  empty.descriptor()->pvData = saved;
}

// A descriptor that claims 2^31 elements (more than an int index reaches); only its bounds are read.
TEST(SaVectorData, RefusesAnExtentBeyondTheIntRange) {
  double storage[2] = {};
  // A stack descriptor: one dimension, 8-byte elements, no locks, data in storage. Its cElements
  // 0x80000000 is 2^31, one more than INT_MAX.
  SAFEARRAY huge = {1, FADF_HAVEVARTYPE, 8, 0, storage, {{0x80000000u, 1}}};
  int extent = 99, ld = 99, ncols = 99;
  EXPECT_EQ(sa_vector_data(&huge, 1, &extent, 8), nullptr);
  // The matrix check refuses the same extent and also leaves no lock.
  EXPECT_EQ(sa_matrix_data(&huge, sa_matrix_or_column, 1, 1, &ld, &ncols), nullptr);
  EXPECT_EQ(huge.cLocks, 0u);
  huge.rgsabound[0].cElements = 0x7FFFFFFFu;  // the largest extent an int holds is accepted
  EXPECT_NE(sa_vector_data(&huge, 1, &extent, 8), nullptr);
  EXPECT_EQ(extent, 0x7FFFFFFF);
  // Releasing with the storage pointer undoes the one lock the accepted call took.
  EXPECT_EQ(sa_release_data(&huge, storage), S_OK);
}

// Mode 0 takes only a matrix. Mode 1 also takes a vector of at least m·n elements. Mode 2 also
// takes a vector of at least m elements when n is 1. For a matrix, ld is the first extent and
// ncols the second: A(1 To 10, 1 To 3) serves 4 x 3 with ld 10, but not 11 x 3 (m > 10) or 4 x 4
// (n > 3). A vector gives ld = its length and ncols 0. Mode 1's 65536 x 65536 is 2^32, past the
// int range, so it is refused.
TEST(SaMatrixData, EveryModeAgainstEveryShape) {
  const maker a10x3 = shaped(element::Double, {{1, 10}, {1, 3}});   // A(1 To 10, 1 To 3)
  // The extents are counted from the bounds: -1 To 2 is 4 and 5 To 6 is 2.
  const maker shifted = shaped(element::Double, {{-1, 2}, {5, 6}});  // A(-1 To 2, 5 To 6): 4 x 2
  const maker b6 = shaped(element::Double, {{1, 6}});                // B(1 To 6)
  const maker cube = shaped(element::Double, {{1, 4}, {1, 4}, {1, 4}});
  const maker singles = shaped(element::Single, {{1, 4}, {1, 4}});
  const maker variant_matrix = variants({{1, 4}, {1, 4}});
  const maker variant_vector = variants({{1, 6}});
  struct row {
    const char *what;
    maker make;
    int mode, m, n;
    bool accepted;
    int ld, ncols;  // expected outputs on success
  } rows[] = {
      {"mode 0: A(1 To 10, 1 To 3) for 4 x 3", a10x3, 0, 4, 3, true, 10, 3},
      {"mode 0: the same for 10 x 3, exactly its size", a10x3, 0, 10, 3, true, 10, 3},
      {"mode 0: the same for 11 x 3", a10x3, 0, 11, 3, false, 0, 0},
      {"mode 0: the same for 4 x 4", a10x3, 0, 4, 4, false, 0, 0},
      {"mode 0: lower bounds do not matter", shifted, 0, 4, 2, true, 4, 2},
      {"mode 0: a vector is refused", b6, 0, 6, 1, false, 0, 0},
      {"mode 0: three dimensions", cube, 0, 1, 1, false, 0, 0},
      {"mode 0: an undimensioned array", undimensioned, 0, 1, 1, false, 0, 0},
      {"mode 0: a Single matrix", singles, 0, 2, 2, false, 0, 0},
      {"mode 0: a Variant matrix", variant_matrix, 0, 2, 2, false, 0, 0},
      {"mode 1: a matrix", a10x3, 1, 4, 3, true, 10, 3},
      {"mode 1: a vector of m x n elements", b6, 1, 3, 2, true, 6, 0},
      {"mode 1: a vector of fewer than m x n", b6, 1, 4, 2, false, 0, 0},
      {"mode 1: m x n beyond the int range", b6, 1, 65536, 65536, false, 0, 0},
      {"mode 1: three dimensions", cube, 1, 1, 1, false, 0, 0},
      {"mode 1: an undimensioned array", undimensioned, 1, 1, 1, false, 0, 0},
      {"mode 2: a matrix", a10x3, 2, 4, 3, true, 10, 3},
      {"mode 2: B(1 To 6) for 5 x 1", b6, 2, 5, 1, true, 6, 0},
      {"mode 2: B(1 To 6) for 6 x 1", b6, 2, 6, 1, true, 6, 0},
      {"mode 2: B(1 To 6) for 7 x 1", b6, 2, 7, 1, false, 0, 0},
      {"mode 2: B(1 To 6) for 3 x 2", b6, 2, 3, 2, false, 0, 0},
      {"mode 2: a Variant vector for 5 x 1", variant_vector, 2, 5, 1, false, 0, 0},
      {"mode 2: a Variant matrix", variant_matrix, 2, 2, 2, false, 0, 0},
      {"mode 2: three dimensions", cube, 2, 1, 1, false, 0, 0},
      {"mode 2: an undimensioned array", undimensioned, 2, 1, 1, false, 0, 0},
  };
  for (const row &r : rows) {
    vba::array a = r.make();
    SAFEARRAY *psa = a.descriptor();
    // -7 marks outputs not yet written; they are compared only for accepted rows.
    int ld = -7, ncols = -7;
    void *data = sa_matrix_data(psa, r.mode, r.m, r.n, &ld, &ncols);
    EXPECT_EQ(data != nullptr, r.accepted) << r.what;
    if (r.accepted) {
      EXPECT_EQ(data, psa->pvData) << r.what;
      EXPECT_EQ(ld, r.ld) << r.what;
      EXPECT_EQ(ncols, r.ncols) << r.what;
    }
    if (psa == nullptr) continue;
    EXPECT_EQ(psa->cLocks, r.accepted ? 1u : 0u) << r.what;
    // Releasing a refused row's null data pointer unlocks nothing.
    sa_release_data(psa, data);
    EXPECT_EQ(psa->cLocks, 0u) << r.what;
  }
}

TEST(SaMatrixData, ALockedToTheLimitArrayIsRefusedAndStaysAsItWas) {
  vba::array a(element::Double, {{1, 2}, {1, 2}});
  a.descriptor()->cLocks = 0xFFFF;
  int ld, ncols;
  // At the lock limit the lock fails, so nothing is taken and the count stays at 0xFFFF.
  EXPECT_EQ(sa_matrix_data(a.descriptor(), 0, 2, 2, &ld, &ncols), nullptr);
  EXPECT_EQ(a.descriptor()->cLocks, 0xFFFFu);
  a.descriptor()->cLocks = 0;
}

TEST(SaReleaseData, UnlocksOnlyWhatWasLocked) {
  vba::array a(element::Double, {{1, 2}});
  SAFEARRAY *psa = a.descriptor();
  // A null data pointer means nothing was locked: S_OK without unlocking, even with no descriptor.
  EXPECT_EQ(sa_release_data(psa, nullptr), S_OK);
  EXPECT_EQ(sa_release_data(nullptr, nullptr), S_OK);
  EXPECT_EQ(psa->cLocks, 0u);
  psa->cLocks = 2;
  // One release takes exactly one lock: 2 becomes 1.
  EXPECT_EQ(sa_release_data(psa, psa->pvData), S_OK);
  EXPECT_EQ(psa->cLocks, 1u);
  psa->cLocks = 0;
  // With no lock left, SafeArrayUnlock fails and sa_release_data returns that error as it is.
  EXPECT_EQ(sa_release_data(psa, psa->pvData), E_UNEXPECTED) << "the unlock's own result";
}

// Each array is one-dimensional from 0, holds 8-byte Doubles and is unlocked. It holds a copy of
// the first count source values, or zeros when the source is NULL.
TEST(SaFromVector, MakesZeroBasedDoubleVectors) {
  const double src[] = {1.5, -2.25, 1e300};
  struct row {
    const char *what;
    int count;
    const double *src;
    std::vector<double> values;
  } rows[] = {
      {"a copy of three values", 3, src, {1.5, -2.25, 1e300}},
      {"the first two of them", 2, src, {1.5, -2.25}},
      {"zeros for a NULL source", 3, nullptr, {0, 0, 0}},
      {"an empty vector", 0, src, {}},
      {"an empty vector from NULL", 0, nullptr, {}},
  };
  for (const row &r : rows) {
    SAFEARRAY *psa = sa_from_vector(r.count, r.src);
    ASSERT_NE(psa, nullptr) << r.what;
    EXPECT_EQ(psa->cDims, 1) << r.what;
    EXPECT_EQ(psa->cbElements, 8u) << r.what;
    EXPECT_EQ(psa->cLocks, 0u) << r.what;
    EXPECT_EQ(psa->rgsabound[0].lLbound, 0) << r.what;
    EXPECT_EQ(psa->rgsabound[0].cElements, static_cast<unsigned>(r.count)) << r.what;
    const auto *p = static_cast<const double *>(psa->pvData);
    EXPECT_EQ(std::vector<double>(p, p + r.count), r.values) << r.what;
    // sa_free frees arrays that sa_from_vector made.
    EXPECT_EQ(sa_free(psa), S_OK) << r.what;
  }
}

TEST(SaFromVector, RefusesNegativeCountsAndFailedAllocations) {
  const double src[] = {1, 2};
  EXPECT_EQ(sa_from_vector(-1, src), nullptr);
  // With the seam in place the allocation fails; the check after it shows sa_from_vector asked for
  // memory exactly once.
  tvtest::scoped_allocator seam({1});
  EXPECT_EQ(sa_from_vector(2, src), nullptr);
  EXPECT_EQ(seam.requests().size(), 1u);
}

TEST(SaFree, LeavesArraysTheLibraryDidNotMakeAlone) {
  vba::array host = vba::array::doubles(0, {7, 8});
  // An array the host made is refused with E_INVALIDARG, and its values are left as they were.
  EXPECT_EQ(sa_free(host.descriptor()), E_INVALIDARG);
  EXPECT_EQ(host.as_doubles(), (std::vector<double>{7, 8}));
  EXPECT_EQ(sa_free(nullptr), S_OK);
}

// A VBA procedure handed the library's vector x() may re-dimension or erase it before the library
// reads it back; sa_to_vector reads what is there now.
TEST(SaToVector, CopiesOnlyWhatTheArrayHoldsNow) {
  const double values[] = {1, 2, 3, 4};
  struct row {
    const char *what;
    std::function<void(SAFEARRAY **x)> procedure;
    int count;
    HRESULT hr;
    std::vector<double> dst;  // dst after the call; it starts as {-1, -1, -1, -1}
  } rows[] = {
      {"the array as it was made", [](SAFEARRAY **) {}, 4, S_OK, {1, 2, 3, 4}},
      {"the first two elements", [](SAFEARRAY **) {}, 2, S_OK, {1, 2, -1, -1}},
      {"a count of 0 copies nothing", [](SAFEARRAY **) {}, 0, S_OK, {-1, -1, -1, -1}},
      {"a negative count copies nothing", [](SAFEARRAY **) {}, -3, S_OK, {-1, -1, -1, -1}},
      {"ReDim Preserve x(0 To 1): two elements are left",
       [](SAFEARRAY **x) { ASSERT_TRUE(vba::redim_preserve(x, 1)); }, 4, DISP_E_BADINDEX,
       {1, 2, -1, -1}},
      {"ReDim x(0 To 9): a new, longer array of zeros",
       [](SAFEARRAY **x) { ASSERT_TRUE(vba::redim(x, element::Double, {{0, 9}})); }, 4, S_OK,
       {0, 0, 0, 0}},
      {"ReDim x(0 To 1, 0 To 1): two dimensions",
       [](SAFEARRAY **x) { ASSERT_TRUE(vba::redim(x, element::Double, {{0, 1}, {0, 1}})); }, 4,
       E_INVALIDARG, {-1, -1, -1, -1}},
      {"ReDim x(0 To 3) As Single", [](SAFEARRAY **x) { ASSERT_TRUE(vba::redim(x, element::Single, {{0, 3}})); },
       4, E_INVALIDARG, {-1, -1, -1, -1}},
      {"Erase x", [](SAFEARRAY **x) { ASSERT_TRUE(vba::erase(x)); }, 4, E_INVALIDARG,
       {-1, -1, -1, -1}},
      {"locked to the limit: the lock's error", [](SAFEARRAY **x) { (*x)->cLocks = 0xFFFF; }, 4,
       E_UNEXPECTED, {-1, -1, -1, -1}},
  };
  for (const row &r : rows) {
    SAFEARRAY *made = sa_from_vector(4, values);
    ASSERT_NE(made, nullptr);
    SAFEARRAY *x = made;  // the variable the procedure sees
    r.procedure(&x);
    // The lock count is taken after the procedure has run. sa_to_vector must leave it as it found
    // it, including at 0xFFFF, where its own lock fails.
    const std::uint32_t locks = x ? x->cLocks : 0;
    std::vector<double> dst(4, -1.0);
    // A count of 0 or less copies nothing and returns S_OK. A count past the present extent copies
    // what is there and returns DISP_E_BADINDEX. A new, longer Double vector gives its leading
    // zeros. Two dimensions, Singles or an erased array copy nothing and return E_INVALIDARG.
    EXPECT_EQ(sa_to_vector(r.count, x, dst.data()), r.hr) << r.what;
    EXPECT_EQ(dst, r.dst) << r.what;
    if (x != nullptr) {
      EXPECT_EQ(x->cLocks, locks) << r.what;
    }
    // Unlocked from the limit so sa_free can free it.
    if (made->cLocks == 0xFFFF) made->cLocks = 0;
    // What the library would do next: free the array it made; the host frees its own.
    EXPECT_EQ(sa_free(made), S_OK) << r.what;
    // When the procedure put another array in x, that array is the host's to erase. made was freed
    // just above.
    if (x != made) vba::erase(&x);
  }
}

}  // namespace
