// The solver menu's table memory: a refused block or a refused lock adds no menu and leaves
// nothing taken; an accepted block is unlocked and freed after ADD.MENU.
#include <gtest/gtest.h>

#include <cstdlib>

#include "capture.h"
#include "excel.h"
#include "excel_layer.h"
#include "global_memory.h"
#include "solver_menu.h"

namespace {

using tv::excel::excel;
using tv::solver::global_memory;
using tv::solver::global_memory_in_use;

// Tallies of calls to the four hooks below, checked field by field against each row's expected
// counts.
struct counts {
  int allocs, locks, unlocks, frees;
};
counts seen;
bool refuse_alloc, refuse_lock;

// Counts the call even when it refuses, so a refused block still shows one alloc and nothing to
// free.
void *take(std::size_t bytes) {
  ++seen.allocs;
  return refuse_alloc ? nullptr : std::malloc(bytes);
}
// Hands back the handle itself as the locked pointer, or null when the row refuses the lock.
void *lock(void *h) {
  ++seen.locks;
  return refuse_lock ? nullptr : h;
}
void unlock(void *) { ++seen.unlocks; }
void give_back(void *h) {
  ++seen.frees;
  std::free(h);
}

TEST(SolverMenuMemory, IsCheckedAndAlwaysGivenBack) {
  struct row {
    const char *shows;
    bool refuse_alloc, refuse_lock;
    counts expected;
    bool menu_added;
  } cases[] = {
      {"the block taken, locked, unlocked and freed", false, false, {1, 1, 1, 1}, true},
      {"no block: no menu", true, false, {1, 0, 0, 0}, false},
      {"no lock: the block freed, no menu", false, true, {1, 1, 0, 1}, false},
  };
  tvtest::scoped_language en("en");
  tv::solver::fix_language();
  global_memory saved = global_memory_in_use;
  // The counting hooks replace the memory functions for the whole loop; the saved set is put back
  // after it.
  global_memory_in_use = {take, lock, unlock, give_back};
  for (const row &r : cases) {
    excel xl;
    // Zeroed per row, since the counters are globals that would otherwise add up across rows.
    seen = {};
    refuse_alloc = r.refuse_alloc;
    refuse_lock = r.refuse_lock;
    tv::solver::add_solver_menu();
    EXPECT_EQ(seen.allocs, r.expected.allocs) << r.shows;
    EXPECT_EQ(seen.locks, r.expected.locks) << r.shows;
    EXPECT_EQ(seen.unlocks, r.expected.unlocks) << r.shows;
    EXPECT_EQ(seen.frees, r.expected.frees) << r.shows;
    EXPECT_EQ(xl.calls_of(xlfAddMenu).size(), r.menu_added ? 1u : 0u) << r.shows;
    // The bar holds 9 menus before the call, so an added solver menu makes 10.
    EXPECT_EQ(xl.menu_bar().size(), r.menu_added ? 10u : 9u) << r.shows;
    EXPECT_EQ(xl.unreleased(), 0u) << r.shows;
    EXPECT_TRUE(xl.faults().empty()) << r.shows;
  }
  global_memory_in_use = saved;
}

}  // namespace
