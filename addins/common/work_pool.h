// The add-ins' work pool: a bump allocator over at most 100 heap blocks of at least 1 MiB, released
// all at once. A call takes what it needs, never frees anything singly, and the pool is emptied at
// one known point (the end of a worksheet-function call, Excel's release of a result array, the end
// of a solver command).
//
// Every add-in compiles its own copy of this code; each pool instance is a separate static record,
// hidden from every other module, so two add-ins in one process never share blocks.
#ifndef TARVEX_ADDINS_WORK_POOL_H
#define TARVEX_ADDINS_WORK_POOL_H

#include <cstddef>
#include <cstdint>

namespace tv::addin {

constexpr int pool_max_blocks = 100;
// The smallest block, in 8-byte units: 1 MiB.
constexpr int pool_min_block_units = 0x20000;

struct work_pool {
  int count = -1;                      // index of the newest block; -1 when the pool is empty
  void *base[pool_max_blocks] = {};    // the heap blocks 0..count
  int size[pool_max_blocks] = {};      // each block's size in 8-byte units
  int remaining[pool_max_blocks] = {};  // units not yet handed out; block i has handed out its
                                        // first size[i] - remaining[i] units
};

// The heap the pools take their blocks from (malloc and free); tests put a refusing or counting
// heap here.
struct pool_heap {
  void *(*take)(std::size_t bytes);
  void (*give_back)(void *block);
};
extern pool_heap pool_heap_in_use;

// At least `bytes` bytes, 8-byte aligned, from the newest block with room (an older block serves a
// request the newest cannot), or from a new block; null when 100 blocks are in use and none has
// room, when the heap refuses, or when the request is larger than a block can be (more than
// 2^31 - 1 units, or more bytes than the address space holds). The count is 64 bits wide, so a
// size formed from an element count is never cut to a smaller one.
void *work_pool_alloc(work_pool &pool, std::uint64_t bytes);
// Frees every block; the pool is empty again.
void work_pool_free_all(work_pool &pool);

// The add-in's work pool: scratch arrays of one call, released by that call.
void *pool_alloc(std::uint64_t bytes);
// n doubles or n ints; null for a negative n.
double *pool_alloc_doubles(int n);
int *pool_alloc_ints(int n);
void pool_free_all();
// The record behind pool_alloc, for tests that look at its blocks.
const work_pool &the_work_pool();

}  // namespace tv::addin

#endif
