#include "work_pool.h"

#include <cstdlib>

namespace tv::addin {

pool_heap pool_heap_in_use = {std::malloc, std::free};

namespace {

// The units of block i not yet handed out start at this address.
void *free_position(const work_pool &pool, int i) {
  return static_cast<char *>(pool.base[i]) + 8 * std::size_t(pool.size[i] - pool.remaining[i]);
}

// The newest block with room for `units`, or -1.
int block_with_room(const work_pool &pool, int units) {
  for (int i = pool.count; i >= 0; --i) {
    if (pool.remaining[i] >= units) return i;
  }
  return -1;
}

}  // namespace

void *work_pool_alloc(work_pool &pool, std::uint64_t bytes) {
  std::uint64_t units64 = bytes / 8 + (bytes % 8 != 0 ? 1 : 0);
  // A block's size is an int count of units, and its bytes must be addressable.
  if (units64 > std::uint64_t(INT32_MAX) || units64 * 8 > SIZE_MAX) return nullptr;
  int units = int(units64);

  int i = block_with_room(pool, units);
  if (i < 0) {
    if (pool.count >= pool_max_blocks - 1) return nullptr;
    int s = units >= pool_min_block_units ? units : pool_min_block_units;
    void *block = pool_heap_in_use.take(8 * std::size_t(s));
    if (block == nullptr) return nullptr;
    i = ++pool.count;
    pool.base[i] = block;
    pool.size[i] = s;
    pool.remaining[i] = s;
  }
  void *p = free_position(pool, i);
  pool.remaining[i] -= units;
  return p;
}

void work_pool_free_all(work_pool &pool) {
  for (int i = 0; i <= pool.count; ++i) {
    pool_heap_in_use.give_back(pool.base[i]);
    pool.base[i] = nullptr;
  }
  pool.count = -1;
}

namespace {
work_pool scratch;
}

void *pool_alloc(std::uint64_t bytes) { return work_pool_alloc(scratch, bytes); }

double *pool_alloc_doubles(int n) {
  if (n < 0) return nullptr;
  return static_cast<double *>(pool_alloc(8 * std::uint64_t(n)));
}

int *pool_alloc_ints(int n) {
  if (n < 0) return nullptr;
  return static_cast<int *>(pool_alloc(4 * std::uint64_t(n)));
}

void pool_free_all() { work_pool_free_all(scratch); }

const work_pool &the_work_pool() { return scratch; }

}  // namespace tv::addin
