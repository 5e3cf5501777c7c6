// The add-ins' work pool: bump allocation over blocks of at least 1 MiB, newest block first, the
// 100-block limit, a refused heap, sizes that do not fit, release of everything.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "work_pool.h"

namespace {

using tv::addin::work_pool;

// 1 MiB is 131072 units of 8 bytes, the unit that the sizes and offsets below count in.
constexpr std::uint64_t MiB = 1048576;

// A heap that records what it is asked for, refuses on demand and refuses anything huge (so that a
// request the pool should never make cannot succeed by chance).
struct test_heap {
  // Every request is recorded, including those that are refused.
  static std::vector<std::uint64_t> asked;
  static bool refuse;
  static int live;
  static void *take(std::size_t bytes) {
    asked.push_back(bytes);
    // Anything over 64 MiB is refused, so requests such as 2^32 + 8 bytes come back null.
    if (refuse || bytes > 64 * MiB) return nullptr;
    // live counts the blocks not yet given back, and TearDown expects it to be zero.
    ++live;
    return std::malloc(bytes);
  }
  static void give_back(void *p) {
    --live;
    std::free(p);
  }
};
std::vector<std::uint64_t> test_heap::asked;
bool test_heap::refuse = false;
int test_heap::live = 0;

class WorkPool : public ::testing::Test {
 protected:
  // The pool's heap is swapped for test_heap for the length of each test.
  void SetUp() override {
    saved = tv::addin::pool_heap_in_use;
    tv::addin::pool_heap_in_use = {test_heap::take, test_heap::give_back};
    test_heap::asked.clear();
    test_heap::refuse = false;
    test_heap::live = 0;
  }
  void TearDown() override {
    // The global pool is released before the saved heap is restored, so its blocks go back through
    // test_heap.
    tv::addin::pool_free_all();
    tv::addin::pool_heap_in_use = saved;
    EXPECT_EQ(test_heap::live, 0);
  }
  tv::addin::pool_heap saved;
};

struct step {
  std::uint64_t bytes;
  int block;          // the block that serves it; -1: refused (null)
  int offset_units;   // where in that block, in 8-byte units
  bool heap_refuses;  // the heap refuses any block asked for during this step
};

// sizes and remaining are indexed by block number. An empty vector means the pool must end with no
// block.
struct pool_case {
  const char *shows;
  std::vector<step> steps;
  std::vector<int> sizes;       // every block's size in units afterwards
  std::vector<int> remaining;   // and its units left
  std::vector<std::uint64_t> heap_asked;  // bytes asked of the heap, in order
};

// Units are whole 8-byte steps. In the rounding case, 1 byte takes unit 0, 9 bytes take units 1
// and 2, and 8 bytes take unit 3, which leaves 131072 - 4 = 131068. MiB + 1 bytes round to 131073
// units, so MiB + 8 bytes are asked of the heap.
std::vector<pool_case> cases() {
  std::vector<pool_case> c = {
      {"0 bytes from an empty pool: the start of a new 1 MiB block, nothing consumed",
       {{0, 0, 0, false}}, {131072}, {131072}, {MiB}},
      {"0 bytes later: the free position of the newest block, nothing consumed",
       {{3, 0, 0, false}, {0, 0, 1, false}, {8, 0, 1, false}}, {131072}, {131070}, {MiB}},
      {"sizes round up to whole 8-byte units, so every pointer is 8-byte aligned",
       {{1, 0, 0, false}, {9, 0, 1, false}, {8, 0, 3, false}}, {131072}, {131068}, {MiB}},
      {"exactly one block: a block of its own, used up",
       {{MiB, 0, 0, false}}, {131072}, {0}, {MiB}},
      {"one byte more than a block: a block of exactly its own size",
       {{MiB + 1, 0, 0, false}}, {131073}, {0}, {MiB + 8}},
      {"a larger request after a small one: a new block of its size",
       {{8, 0, 0, false}, {2 * MiB, 1, 0, false}}, {131072, 262144}, {131071, 0}, {MiB, 2 * MiB}},
      {"a request the newest block cannot serve is served by an older one, without a heap call",
       {{MiB - 8, 0, 0, false}, {MiB, 1, 0, false}, {8, 0, 131071, false}},
       {131072, 131072}, {0, 0}, {MiB, MiB}},
      {"when several blocks have room the newest serves",
       {{MiB - 8, 0, 0, false}, {16, 1, 0, false}, {8, 1, 2, false}},
       {131072, 131072}, {1, 131069}, {MiB, MiB}},
      {"the heap refuses: null, and the next request behaves as if nothing had happened",
       {{8, -1, 0, true}, {8, 0, 0, false}}, {131072}, {131071}, {MiB, MiB}},
      {"the heap refuses a second block: the first is kept",
       {{MiB, 0, 0, false}, {8, -1, 0, true}, {8, 1, 0, false}},
       {131072, 131072}, {0, 131071}, {MiB, MiB, MiB}},
      {"more units than an int counts: refused before the heap is asked",
       {{std::uint64_t(1) << 34, -1, 0, false}}, {}, {}, {}},
      {"a byte count beyond 32 bits is asked of the heap whole, never cut to a small block",
       {{(std::uint64_t(1) << 32) + 8, -1, 0, false}, {8 * std::uint64_t(INT32_MAX), -1, 0, false}},
       {}, {}, {(std::uint64_t(1) << 32) + 8, 8 * std::uint64_t(INT32_MAX)}},
  };
  // 100 blocks: block 0 keeps one unit free, blocks 1..99 are full.
  pool_case limit{"at 100 blocks a request that fits nowhere is refused, one that fits an old "
                  "block is served",
                  {{MiB - 8, 0, 0, false}}, {}, {}, {MiB}};
  // Each full MiB request finds no room in an older block and gets a block of its own, which it
  // uses up.
  for (int i = 1; i < 100; ++i) {
    limit.steps.push_back({MiB, i, 0, false});
    limit.heap_asked.push_back(MiB);
  }
  // Block 0 has only one unit free and the 100-block limit forbids a new block, so the request
  // gets null and the heap is not asked.
  limit.steps.push_back({16, -1, 0, false});
  limit.steps.push_back({8, 0, 131071, false});
  // 0 bytes return the newest block's free position, which is its end at offset 131072 because
  // block 99 is full. The second call shows that nothing was consumed.
  limit.steps.push_back({0, 99, 131072, false});
  limit.steps.push_back({0, 99, 131072, false});
  limit.sizes.assign(100, 131072);
  limit.remaining.assign(100, 0);
  c.push_back(limit);
  return c;
}

TEST_F(WorkPool, ServesRequestsFromItsBlocks) {
  for (const pool_case &pc : cases()) {
    SCOPED_TRACE(pc.shows);
    test_heap::asked.clear();
    work_pool pool;
    for (std::size_t k = 0; k < pc.steps.size(); ++k) {
      const step &s = pc.steps[k];
      // Refusal is set for this step only, so each later step sees a willing heap.
      test_heap::refuse = s.heap_refuses;
      void *p = tv::addin::work_pool_alloc(pool, s.bytes);
      test_heap::refuse = false;
      if (s.block < 0) {
        EXPECT_EQ(p, nullptr) << "step " << k;
      } else {
        // count is the index of the newest block, so block numbers up to count are valid indices
        // of base.
        ASSERT_LE(s.block, pool.count) << "step " << k;
        EXPECT_EQ(p, static_cast<char *>(pool.base[s.block]) + 8 * std::size_t(s.offset_units))
            << "step " << k;
      }
    }
    // count is -1 for an empty pool, so the number of blocks is count + 1.
    ASSERT_EQ(pool.count + 1, int(pc.sizes.size()));
    for (int i = 0; i <= pool.count; ++i) {
      EXPECT_EQ(pool.size[i], pc.sizes[std::size_t(i)]) << "block " << i;
      EXPECT_EQ(pool.remaining[i], pc.remaining[std::size_t(i)]) << "block " << i;
    }
    EXPECT_EQ(test_heap::asked, pc.heap_asked);
    tv::addin::work_pool_free_all(pool);
  }
}

TEST_F(WorkPool, ReleasesEveryBlockAtOnce) {
  work_pool pool;
  tv::addin::work_pool_free_all(pool);  // an empty pool: nothing to do
  EXPECT_EQ(pool.count, -1);
  tv::addin::work_pool_alloc(pool, MiB);
  tv::addin::work_pool_alloc(pool, 8);
  // The 8-byte request found the first block used up and took a second one, so 3 MiB makes the
  // third block.
  tv::addin::work_pool_alloc(pool, 3 * MiB);
  EXPECT_EQ(test_heap::live, 3);
  tv::addin::work_pool_free_all(pool);
  EXPECT_EQ(test_heap::live, 0);
  EXPECT_EQ(pool.count, -1);
  tv::addin::work_pool_free_all(pool);  // twice in a row: harmless
  EXPECT_EQ(test_heap::live, 0);
  // Afterwards the pool starts afresh.
  void *p = tv::addin::work_pool_alloc(pool, 8);
  EXPECT_EQ(p, pool.base[0]);
  EXPECT_EQ(pool.count, 0);
  tv::addin::work_pool_free_all(pool);
}

// Element counts go through the global pool. 2^29 doubles times 8 is 2^32 bytes, which a 32-bit
// product would wrap to 0. The heap must be asked for the whole amount, and here it refuses.
TEST_F(WorkPool, ElementCountsBecomeByteCountsWithoutWrapping) {
  struct row {
    const char *shows;
    bool doubles;
    int n;
    bool served;
    std::vector<std::uint64_t> heap_asked;
  } rows[] = {
      {"2^29 doubles are 4 GiB, not 0 bytes", true, 1 << 29, false, {std::uint64_t(1) << 32}},
      {"2^30 ints are 4 GiB, not 0 bytes", false, 1 << 30, false, {std::uint64_t(1) << 32}},
      {"INT_MAX doubles", true, INT32_MAX, false, {8 * std::uint64_t(INT32_MAX)}},
      {"a negative count is refused", true, -1, false, {}},
      {"a negative count of ints too", false, -5, false, {}},
      {"no elements: a valid pointer", true, 0, true, {MiB}},
      {"3 doubles", true, 3, true, {MiB}},
  };
  for (const row &r : rows) {
    test_heap::asked.clear();
    void *p = r.doubles ? static_cast<void *>(tv::addin::pool_alloc_doubles(r.n))
                        : static_cast<void *>(tv::addin::pool_alloc_ints(r.n));
    EXPECT_EQ(p != nullptr, r.served) << r.shows;
    EXPECT_EQ(test_heap::asked, r.heap_asked) << r.shows;
    tv::addin::pool_free_all();
  }
  // Ints take 4 bytes each, rounded up to whole units.
  int *ints = tv::addin::pool_alloc_ints(3);
  double *d = tv::addin::pool_alloc_doubles(1);
  // Three ints take 12 bytes, rounded up to 2 units, so the double starts 16 bytes later in the
  // same block.
  EXPECT_EQ(reinterpret_cast<char *>(d) - reinterpret_cast<char *>(ints), 16);
  EXPECT_EQ(tv::addin::the_work_pool().count, 0);
  tv::addin::pool_free_all();
  // After pool_free_all the global pool has no block again.
  EXPECT_EQ(tv::addin::the_work_pool().count, -1);
}

}  // namespace
