/*
 * Fills global_memory_in_use with the block operations: Windows' GlobalAlloc family on movable
 * blocks, or elsewhere the C heap, where locking returns the handle itself.
 */
#include "global_memory.h"

#if defined(_WIN32)
#  include <windows.h>
#else
#  include <cstdlib>
#endif

namespace tv::solver {

namespace {

#if defined(_WIN32)
// A GMEM_MOVEABLE handle is not an address: the bytes are reached only through lock, and unlock
// lets Windows move the block again.
void *take(std::size_t bytes) { return GlobalAlloc(GMEM_MOVEABLE, bytes); }
void *lock(void *handle) { return GlobalLock(static_cast<HGLOBAL>(handle)); }
void unlock(void *handle) { GlobalUnlock(static_cast<HGLOBAL>(handle)); }
void give_back(void *handle) { GlobalFree(static_cast<HGLOBAL>(handle)); }
#else
// A heap block never moves: its handle is its address.
void *take(std::size_t bytes) { return std::malloc(bytes); }
void *lock(void *handle) { return handle; }
void unlock(void *) {}
void give_back(void *handle) { std::free(handle); }
#endif

}  // namespace

global_memory global_memory_in_use = {take, lock, unlock, give_back};

}  // namespace tv::solver
