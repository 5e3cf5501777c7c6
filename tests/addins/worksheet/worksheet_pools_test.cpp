// xlAutoFree12 releases the whole result pool for an array and ignores every other value; the
// work pool and the result pool are separate instances.
#include <gtest/gtest.h>

#include "result_pool.h"
#include "work_pool.h"
#include "xlcall.h"

extern "C" void TV_STDCALL xlAutoFree12(LPXLOPER12 p);

namespace {

TEST(WorksheetPools, XlAutoFree12ReleasesTheResultPoolForArraysOnly) {
  struct row {
    const char *shows;
    std::uint32_t type;
    bool released;
  } rows[] = {
      {"an array flagged for xlAutoFree12", xltypeMulti | xlbitDLLFree, true},
      {"an array", xltypeMulti, true},
      {"a number flagged for xlAutoFree12", xltypeNum | xlbitDLLFree, false},
      {"a string flagged for xlAutoFree12", xltypeStr | xlbitDLLFree, false},
      {"an array flagged as Excel's own", xltypeMulti | xlbitXLFree, false},
      {"an error", xltypeErr, false},
  };
  for (const row &r : rows) {
    tv::worksheet::result_pool_alloc(100);
    tv::worksheet::result_pool_alloc(2 * 1048576);
    ASSERT_EQ(tv::worksheet::the_result_pool().count, 1);
    XLOPER12 x{};
    x.xltype = r.type;
    xlAutoFree12(&x);
    EXPECT_EQ(tv::worksheet::the_result_pool().count, r.released ? -1 : 1) << r.shows;
    tv::worksheet::result_pool_free_all();
  }
  xlAutoFree12(nullptr);  // nothing to release

  // A release leaves the work pool alone, and the result pool starts afresh.
  void *scratch = tv::addin::pool_alloc(8);
  void *cells = tv::worksheet::result_pool_alloc(8);
  EXPECT_NE(scratch, cells);
  XLOPER12 array{};
  array.xltype = xltypeMulti | xlbitDLLFree;
  xlAutoFree12(&array);
  EXPECT_EQ(tv::worksheet::the_result_pool().count, -1);
  EXPECT_EQ(tv::addin::the_work_pool().count, 0);
  EXPECT_EQ(tv::addin::pool_alloc(8), static_cast<char *>(scratch) + 8);
  EXPECT_NE(tv::worksheet::result_pool_alloc(8), nullptr);
  EXPECT_EQ(tv::worksheet::the_result_pool().count, 0);
  tv::worksheet::result_pool_free_all();
  tv::addin::pool_free_all();
}

}  // namespace
