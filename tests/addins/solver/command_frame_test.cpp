// The command frame and the Save/Restore dialog called in the test's own process, where the work
// pool and the note of the Save/Restore dialog can be looked at: the pool is emptied at the start
// of every Compute, and the note's digit is patched in place for each command's count.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "capture.h"
#include "command_frame.h"
#include "dialogs.h"
#include "excel.h"
#include "work_pool.h"

extern "C" int fNLEq1(void);

namespace {

using tv::excel::dialog_step;
using tv::excel::excel;
using tv::excel::from_utf8;
using tv::excel::value;

value text(const char *s) { return value::of_text(from_utf8(s)); }

dialog_step press(int item, std::vector<std::pair<int, value>> typed = {}) {
  dialog_step s;
  s.typed = std::move(typed);
  s.press = item;
  return s;
}

// Units the work pool has handed out, over all its blocks.
long long pool_units_in_use() {
  const tv::addin::work_pool &p = tv::addin::the_work_pool();
  long long used = 0;
  for (int i = 0; i <= p.count; ++i) used += p.size[i] - p.remaining[i];
  return used;
}

TEST(CommandFrame, EveryComputeStartsWithAnEmptyPool) {
  tvtest::scoped_language en("en");
  tv::solver::fix_language();
  excel xl;
  // x^2 - 2; every evaluation notes how much of the pool is in use.
  std::vector<long long> in_use;
  xl.put(u"A1", value::of(0));
  xl.put_formula(u"B1", [&in_use](const excel &x) {
    in_use.push_back(pool_units_in_use());
    double v = x.cell(u"A1").num;
    return value::of(v * v - 2);
  });
  xl.put(u"D1", value::of(1));
  xl.put(u"E1", value::of(2));
  std::vector<std::pair<int, value>> good = {
      {3, text("A1")}, {5, text("B1")}, {7, text("D1:F1")}, {9, value::of(1e-8)}};
  // A range of two columns is refused after the references are resolved into the pool.
  std::vector<std::pair<int, value>> refused = good;
  refused[2].second = text("D1:E1");
  xl.script_dialog({press(10, good), press(10, refused), press(10, refused), press(10, refused),
                    press(10, good), press(11)});
  EXPECT_EQ(fNLEq1(), 1);
  ASSERT_EQ(xl.alerts().size(), 3u);
  ASSERT_FALSE(in_use.empty());
  // The last solve sees the pool as the first did: nothing of the refused Computes is left.
  EXPECT_EQ(in_use.back(), in_use.front());
  EXPECT_NEAR(xl.cell(u"F1").num, std::sqrt(2.0), 3e-8);
  // The command leaves the pool empty.
  EXPECT_EQ(tv::addin::the_work_pool().count, -1);
  EXPECT_EQ(xl.unreleased(), 0u);
  for (const auto &f : xl.faults()) ADD_FAILURE() << f;
}

TEST(SaveRestoreNote, NamesEachCommandsCountInBothLanguages) {
  struct row {
    const char *lang;
    int count;
    const char *note;
  } cases[] = {
      {"en", 8, "* Cell range with 8 rows by 1 column is required"},
      {"en", 4, "* Cell range with 4 rows by 1 column is required"},
      {"en", 9, "* Cell range with 9 rows by 1 column is required"},
      {"ja", 7, "(*) 7行×1列の領域が必要です"},
      {"ja", 5, "(*) 5行×1列の領域が必要です"},
  };
  double numbers[9] = {};
  tv::solver::param_entry table[9];
  for (int i = 0; i < 9; ++i) table[i] = {3 + 2 * i, tv::solver::param_number, &numbers[i]};
  for (const row &c : cases) {
    tvtest::scoped_language lang(c.lang);
    tv::solver::fix_language();
    excel xl;
    xl.script_dialog({press(7)});
    tv::solver::save_restore_dialog(c.count, table);
    ASSERT_EQ(xl.dialogs().size(), 1u) << c.count;
    EXPECT_EQ(xl.dialogs()[0].definition.cells[4 * 7 + 5], text(c.note)) << c.lang << c.count;
    EXPECT_EQ(xl.unreleased(), 0u);
    EXPECT_TRUE(xl.faults().empty());
  }
}

}  // namespace
