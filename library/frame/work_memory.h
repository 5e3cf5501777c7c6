// The heap of the VBA layer: the work arrays of the VBA entry points and the arrays the library makes
// for VBA callers come from here, with their sizes computed in 64 bits and refused when they do not fit.
#ifndef TARVEX_FRAME_WORK_MEMORY_H
#define TARVEX_FRAME_WORK_MEMORY_H

#include <cstddef>
#include <cstdint>

namespace tv {

// The allocator behind allocate_zeroed, std::calloc by default. It is a seam for tests, which put a
// failing one in its place to see the entry points' allocation codes; nothing else changes it.
using zeroed_allocator = void *(*)(std::size_t count, std::size_t size);
extern zeroed_allocator work_allocator;

// count elements of `size` bytes each, zero-filled; NULL when count is negative, when the byte count
// does not fit the address space, or when the heap refuses. A count of 0 asks for one byte, so that
// success is never NULL.
void *allocate_zeroed(std::int64_t count, std::size_t size);

// Returns a block of allocate_zeroed to the heap; NULL is ignored.
void release_block(void *block);

// A work array of an entry point, freed on every path out of it.
struct held_block {
  void *block;
  explicit held_block(void *b) : block(b) {}
  held_block(const held_block &) = delete;
  held_block &operator=(const held_block &) = delete;
  ~held_block() { release_block(block); }
};

// The Doubles of a work array.
inline double *doubles(const held_block &w) { return static_cast<double *>(w.block); }

}  // namespace tv

#endif
