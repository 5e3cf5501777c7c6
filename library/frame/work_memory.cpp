/*
 * Zero-filled heap blocks come from work_allocator after an overflow check on their byte count,
 * and they go back through std::free.
 */
#include "work_memory.h"

#include <cstdlib>
#include <limits>

namespace tv {

zeroed_allocator work_allocator = std::calloc;

void *allocate_zeroed(std::int64_t count, std::size_t size) {
  if (count < 0 || size == 0) return nullptr;
  // A count above this would make count times size exceed size_t.
  const std::uint64_t limit = std::numeric_limits<std::size_t>::max() / size;
  if (static_cast<std::uint64_t>(count) > limit) return nullptr;
  std::size_t n = count == 0 ? 1 : static_cast<std::size_t>(count);
  return work_allocator(n, count == 0 ? 1 : size);
}

void release_block(void *block) { std::free(block); }

}  // namespace tv
