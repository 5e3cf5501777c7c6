// The library's SAFEARRAY routines on arrays made as the VBA runtime makes them, and on the vectors
// they make themselves.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "allocation_seam.h"
#include "safearray_routines.h"
#include "vba_host.h"

namespace {

using namespace tv;

// Short alias so the expected results in the tables below stay readable.
constexpr HRESULT ok = S_OK;

// Each row pairs one descriptor with one dimension number, and both bound routines are run on it.
TEST(SafearrayBounds, EveryDimensionOfArraysWithAnyLowerBounds) {
  vba::array a(vba::element::Double, {{1, 3}, {0, 4}});            // A(1 To 3, 0 To 4)
  vba::array b(vba::element::Long, {{-2, 2}, {5, 6}, {0, 0}});     // B(-2 To 2, 5 To 6, 0 To 0)
  vba::array v(vba::element::Double, {{-7, -3}});                  // V(-7 To -3)
  struct row {
    const char *what;
    SAFEARRAY *psa;
    unsigned dim;
    HRESULT hr;
    int lb, ub;
  } rows[] = {
      {"A: dimension 1 is 1 To 3", a.descriptor(), 1, ok, 1, 3},
      {"A: dimension 2 is 0 To 4", a.descriptor(), 2, ok, 0, 4},
      {"A: dimension 0 does not exist", a.descriptor(), 0, DISP_E_BADINDEX, 0, 0},
      {"A: dimension 3 does not exist", a.descriptor(), 3, DISP_E_BADINDEX, 0, 0},
      {"B: dimension 1 is -2 To 2", b.descriptor(), 1, ok, -2, 2},
      {"B: dimension 2 is 5 To 6", b.descriptor(), 2, ok, 5, 6},
      {"B: dimension 3 is 0 To 0", b.descriptor(), 3, ok, 0, 0},
      {"B: dimension 4 does not exist", b.descriptor(), 4, DISP_E_BADINDEX, 0, 0},
      {"V: negative bounds", v.descriptor(), 1, ok, -7, -3},
      {"a NULL descriptor", nullptr, 1, E_INVALIDARG, 0, 0},
  };
  for (const row &r : rows) {
    // The 99 sentinels show that a failing call leaves its output untouched, since the checks
    // below expect 99 whenever the result is not S_OK.
    int lb = 99, ub = 99;
    EXPECT_EQ(sa_get_lbound(r.psa, r.dim, &lb), r.hr) << r.what;
    EXPECT_EQ(sa_get_ubound(r.psa, r.dim, &ub), r.hr) << r.what;
    EXPECT_EQ(lb, r.hr == ok ? r.lb : 99) << r.what;
    EXPECT_EQ(ub, r.hr == ok ? r.ub : 99) << r.what;
  }
  // A NULL output pointer is refused even when the descriptor and dimension are valid.
  EXPECT_EQ(sa_get_lbound(a.descriptor(), 1, nullptr), E_INVALIDARG);
  EXPECT_EQ(sa_get_ubound(a.descriptor(), 1, nullptr), E_INVALIDARG);
  // The record stores the last dimension first.
  const SAFEARRAYBOUND *stored = a.descriptor()->rgsabound;
  // For A(1 To 3, 0 To 4), dimension 2 (0 To 4, 5 elements) sits at index 0 and dimension 1 (3
  // elements) sits at index 1. Dimension d is therefore found at index cDims - d, and the rows
  // above only pass if the routines read it that way.
  EXPECT_EQ(stored[0].lLbound, 0);
  EXPECT_EQ(stored[0].cElements, 5u);
  EXPECT_EQ(stored[1].lLbound, 1);
  EXPECT_EQ(stored[1].cElements, 3u);
}

TEST(SafearrayBounds, UpperBoundAtTheEndOfTheLongRange) {
  // Two elements from 2147483646 give an upper bound of 2147483646 + 2 - 1 = 2147483647, the
  // largest int, so the bound has to be produced without stepping past it.
  vba::array v(vba::element::Double, {{2147483646, 2147483647}});
  int ub = 0;
  EXPECT_EQ(sa_get_ubound(v.descriptor(), 1, &ub), ok);
  EXPECT_EQ(ub, 2147483647);
}

TEST(SafearrayDim, CountsDimensions) {
  vba::array one(vba::element::Double, {{1, 2}});
  vba::array three(vba::element::Double, {{1, 2}, {1, 2}, {1, 2}});
  // A NULL descriptor counts as zero dimensions rather than an error.
  EXPECT_EQ(sa_get_dim(nullptr), 0u);
  EXPECT_EQ(sa_get_dim(one.descriptor()), 1u);
  EXPECT_EQ(sa_get_dim(three.descriptor()), 3u);
}

// Each row writes cLocks directly before its call, so the rows do not depend on one another. The
// count tops out at 0xFFFF.
TEST(SafearrayLocks, AccessAndUnaccessCountLocksUpToTheLimit) {
  vba::array v(vba::element::Double, {{0, 2}});
  SAFEARRAY *psa = v.descriptor();
  struct row {
    const char *what;
    std::uint32_t locks_before;
    bool access;  // access (true) or unaccess
    HRESULT hr;
    std::uint32_t locks_after;
    bool data_null;
  } rows[] = {
      {"the first access", 0, true, ok, 1, false},
      {"a nested access", 1, true, ok, 2, false},
      {"the last access the count allows", 0xFFFE, true, ok, 0xFFFF, false},
      {"one more access fails and yields NULL", 0xFFFF, true, E_UNEXPECTED, 0xFFFF, true},
      {"unaccess of a locked array", 2, false, ok, 1, false},
      {"unaccess at the limit", 0xFFFF, false, ok, 0xFFFE, false},
      {"unaccess of an unlocked array fails", 0, false, E_UNEXPECTED, 0, false},
  };
  for (const row &r : rows) {
    psa->cLocks = r.locks_before;
    if (r.access) {
      // A non-null dummy value, never dereferenced, proves that a failed access really writes
      // NULL.
      void *data = reinterpret_cast<void *>(1);
      EXPECT_EQ(sa_access_data(psa, &data), r.hr) << r.what;
      // On success, the pointer handed out is pvData itself.
      EXPECT_EQ(data, r.data_null ? nullptr : psa->pvData) << r.what;
    } else {
      EXPECT_EQ(sa_unaccess_data(psa), r.hr) << r.what;
    }
    EXPECT_EQ(psa->cLocks, r.locks_after) << r.what;
  }
  // The count is reset so the NULL-argument calls below can be shown to leave it unchanged.
  psa->cLocks = 0;
  void *data = nullptr;
  EXPECT_EQ(sa_access_data(nullptr, &data), E_INVALIDARG);
  EXPECT_EQ(sa_access_data(psa, nullptr), E_INVALIDARG);
  EXPECT_EQ(sa_unaccess_data(nullptr), E_INVALIDARG);
  EXPECT_EQ(psa->cLocks, 0u);
}

// Reads the 4 bytes just before the descriptor, where the vector keeps its VARTYPE. It is used
// here only on vectors from sa_create_vector. memcpy avoids an unaligned read.
std::uint32_t vartype_before(const SAFEARRAY *psa) {
  std::uint32_t vt;
  std::memcpy(&vt, reinterpret_cast<const unsigned char *>(psa) - 4, 4);
  return vt;
}

// The block: 16 bytes, the descriptor with one bound (24 bytes on 32-bit targets, 32 on 64-bit
// ones), then the elements.
constexpr std::uint64_t block_overhead = 16 + (sizeof(void *) == 4 ? 24 : 32);

TEST(SafearrayCreateVector, LaysOutOneBlock) {
  struct row {
    const char *what;
    VARTYPE vt;
    int lbound;
    unsigned count;
    std::uint32_t size;
  } rows[] = {
      {"an empty Double vector", VT_R8, 0, 0, 8},
      {"Doubles with lower bound 1", VT_R8, 1, 5, 8},
      {"Longs with a negative lower bound", VT_I4, -3, 4, 4},
  };
  for (const row &r : rows) {
    // A fresh seam for each row means requests() holds only this row's allocations.
    tvtest::scoped_allocator seam;
    SAFEARRAY *psa = sa_create_vector(r.vt, r.lbound, r.count);
    ASSERT_NE(psa, nullptr) << r.what;
    ASSERT_EQ(seam.requests().size(), 1u) << r.what;
    // For example, 5 Doubles on a 64-bit target need 48 + 5 * 8 = 88 bytes in a single request.
    EXPECT_EQ(seam.requests()[0], block_overhead + std::uint64_t{r.count} * r.size) << r.what;
    EXPECT_EQ(psa->cDims, 1) << r.what;
    EXPECT_EQ(psa->fFeatures, 0x2080) << r.what;
    EXPECT_EQ(psa->cbElements, r.size) << r.what;
    EXPECT_EQ(psa->cLocks, 0u) << r.what;
    // The elements start right after the descriptor, inside the same block.
    EXPECT_EQ(psa->pvData, reinterpret_cast<unsigned char *>(psa) + sizeof(SAFEARRAY)) << r.what;
    EXPECT_EQ(psa->rgsabound[0].cElements, r.count) << r.what;
    EXPECT_EQ(psa->rgsabound[0].lLbound, r.lbound) << r.what;
    EXPECT_EQ(vartype_before(psa), r.vt) << r.what;
    const auto *bytes = static_cast<const unsigned char *>(psa->pvData);
    // Every element byte of a new vector is zero.
    for (std::uint64_t i = 0; i < std::uint64_t{r.count} * r.size; ++i) EXPECT_EQ(bytes[i], 0) << r.what;
    int lb = 99, ub = 99;
    EXPECT_EQ(sa_get_lbound(psa, 1, &lb), ok);
    EXPECT_EQ(sa_get_ubound(psa, 1, &ub), ok);
    EXPECT_EQ(lb, r.lbound);
    // The upper bound is lbound + count - 1. Longs from -3 with 4 elements give 0, and an empty
    // vector from 0 gives -1.
    EXPECT_EQ(ub, r.lbound + static_cast<int>(r.count) - 1);
    EXPECT_EQ(sa_destroy(psa), ok) << r.what;
  }
}

TEST(SafearrayCreateVector, RefusesOtherTypesOversizedBlocksAndFailedAllocations) {
  // The largest Double count whose block still fits 32-bit sizes, and one more.
  const unsigned largest = static_cast<unsigned>((0xFFFFFFFFull - block_overhead) / 8);
  struct row {
    const char *what;
    VARTYPE vt;
    unsigned count;
    bool reaches_heap;
  } rows[] = {
      {"Integer (VT_I2)", 2, 3, false},
      {"Single (VT_R4)", 4, 3, false},
      {"Variant (VT_VARIANT)", 12, 3, false},
      {"no type", 0, 3, false},
      {"a block one Double beyond 32-bit sizes", VT_R8, largest + 1, false},
      {"the largest block, which the heap refuses here", VT_R8, largest, true},
      {"a small block the heap refuses", VT_I4, 2, true},
  };
  for (const row &r : rows) {
    // This seam refuses every request, so every row gets NULL. The request count separates
    // refusals made before allocating (0) from refusals by the heap (1).
    tvtest::scoped_allocator seam({}, true);
    EXPECT_EQ(sa_create_vector(r.vt, 0, r.count), nullptr) << r.what;
    EXPECT_EQ(seam.requests().size(), r.reaches_heap ? 1u : 0u) << r.what;
  }
}

TEST(SafearrayDestroy, DestroysOnlyUnlockedVectorsItMade) {
  // NULL is accepted and nothing happens.
  EXPECT_EQ(sa_destroy(nullptr), ok);

  SAFEARRAY *mine = sa_create_vector(VT_R8, 0, 3);
  ASSERT_NE(mine, nullptr);
  void *data = nullptr;
  ASSERT_EQ(sa_access_data(mine, &data), ok);
  // While the access lock is held, destroy refuses and the vector stays intact.
  EXPECT_EQ(sa_destroy(mine), DISP_E_ARRAYISLOCKED) << "a locked vector is kept";
  EXPECT_EQ(mine->cLocks, 1u);
  EXPECT_EQ(mine->fFeatures, 0x2080) << "and left unchanged";
  // The write shows that the block is still usable after the refused destroy.
  static_cast<double *>(data)[2] = 4.5;  // still valid
  ASSERT_EQ(sa_unaccess_data(mine), ok);
  EXPECT_EQ(sa_destroy(mine), ok);
  EXPECT_EQ(sa_destroy(mine), E_INVALIDARG) << "a second destroy frees nothing";

  // Descriptors the library did not make: the host's array and one on the stack are left alone.
  vba::array host = vba::array::doubles(1, {1, 2, 3});
  // The host's array is refused and its elements remain as they were.
  EXPECT_EQ(sa_destroy(host.descriptor()), E_INVALIDARG);
  EXPECT_EQ(host.as_doubles(), (std::vector<double>{1, 2, 3}));
  // This descriptor carries the same fFeatures value as a made vector and is still refused, so
  // recognition does not rest on that field alone.
  SAFEARRAY on_stack = {1, 0x2080, 8, 0, nullptr, {{0, 0}}};
  EXPECT_EQ(sa_destroy(&on_stack), E_INVALIDARG);
  EXPECT_EQ(on_stack.fFeatures, 0x2080);
}

// A caller may hold many vectors at once (one per argument of each pending callback, or vectors
// the host destroyed itself): there is no count beyond which a vector cannot be made or destroyed.
TEST(SafearrayDestroy, ManyLiveVectors) {
  std::vector<SAFEARRAY *> held;
  // All 1000 vectors are alive together before any is destroyed, and each destroy must succeed.
  for (int i = 0; i < 1000; ++i) {
    held.push_back(sa_create_vector(VT_I4, 1, 2));
    ASSERT_NE(held.back(), nullptr) << i;
  }
  for (SAFEARRAY *psa : held) EXPECT_EQ(sa_destroy(psa), ok);
}

}  // namespace
