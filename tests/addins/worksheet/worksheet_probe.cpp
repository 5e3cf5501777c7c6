// Two exports added to a test build of the worksheet add-in, so that a test driving it through the
// stand-in Excel can see its pools and steer the heap they take their blocks from.
#include <cstdlib>
#include <cstring>

#include "tarvex_callconv.h"
#include "result_pool.h"
#include "work_pool.h"

namespace {

struct probe_heap_state {
  int takes = 0;       // blocks asked for since the last ProbeHeap
  int refuse = 0;      // the take to refuse, counted from 1; 0 for none
  bool dirty = false;  // fill every block with a pattern, as reused memory would hold
};
probe_heap_state heap;

void *take(std::size_t bytes) {
  if (++heap.takes == heap.refuse) return nullptr;
  void *p = std::malloc(bytes);
  if (p != nullptr && heap.dirty) std::memset(p, 0xA5, bytes);
  return p;
}

}  // namespace

extern "C" {

// Blocks held by the work pool (0) or by the result pool (1).
TV_EXPORT int ProbePoolBlocks(int which) {
  const tv::addin::work_pool &pool =
      which == 0 ? tv::addin::the_work_pool() : tv::worksheet::the_result_pool();
  return pool.count + 1;
}

// From now on the pools' heap refuses its nth next block (0: none) and, when dirty, fills every
// block it gives with the bytes 0xA5. Answers the number of blocks taken since the last call.
TV_EXPORT int ProbeHeap(int refuse_nth, int dirty) {
  int taken = heap.takes;
  heap = probe_heap_state{0, refuse_nth, dirty != 0};
  tv::addin::pool_heap_in_use = {take, std::free};
  return taken;
}

}  // extern "C"
