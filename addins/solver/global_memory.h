// Movable blocks of global memory, as Windows' GlobalAlloc, GlobalLock, GlobalUnlock and GlobalFree
// give them (the run-time heap stands in for them elsewhere). The add-in hands Excel its menu table
// in such a block.
#ifndef TARVEX_SOLVER_GLOBAL_MEMORY_H
#define TARVEX_SOLVER_GLOBAL_MEMORY_H

#include <cstddef>

namespace tv::solver {

// The four operations; tests put refusing ones here. A null handle or a null locked address is a
// refusal.
struct global_memory {
  void *(*alloc)(std::size_t bytes);  // a movable block's handle
  void *(*lock)(void *handle);        // the block's address while it is locked
  void (*unlock)(void *handle);
  void (*free)(void *handle);
};
extern global_memory global_memory_in_use;

}  // namespace tv::solver

#endif
