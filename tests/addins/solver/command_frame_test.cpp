// The command frame and the Save/Restore dialog called in the test's own process, where the work
// pool and the note of the Save/Restore dialog can be looked at: the pool is emptied at the start
// of every Compute, and the note's digit is patched in place for each command's count.
#include <gtest/gtest.h>

#include <cmath>
#include <csetjmp>
#include <string>
#include <vector>

#include "capture.h"
#include "command_frame.h"
#include "dialogs.h"
#include "excel.h"
#include "work_pool.h"

extern "C" int fNLEq1(void);
extern "C" int fQuad(void);
extern "C" int fQuad2(void);
extern "C" int fQuad3(void);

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

// f of the variable A1 in B1; every evaluation notes in in_use how much of the pool is in use.
void watch_the_pool(excel &xl, std::vector<long long> &in_use, double (*f)(double)) {
  xl.put(u"A1", value::of(0));
  xl.put_formula(u"B1", [&in_use, f](const excel &x) {
    in_use.push_back(pool_units_in_use());
    return value::of(f(x.cell(u"A1").num));
  });
}

TEST(CommandFrame, EveryComputeStartsWithAnEmptyPool) {
  tvtest::scoped_language en("en");
  tv::solver::fix_language();
  excel xl;
  std::vector<long long> in_use;
  watch_the_pool(xl, in_use, [](double v) { return v * v - 2; });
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

// The three quadrature commands give _qag and _qagi the same arrays, sized from the one limit of
// subintervals they pass: what the pool holds while the integrand is evaluated is the same.
TEST(CommandFrame, TheQuadratureCommandsSizeTheirArraysFromTheLimitTheyPass) {
  tvtest::scoped_language en("en");
  tv::solver::fix_language();
  excel xl;
  std::vector<long long> in_use;
  watch_the_pool(xl, in_use, [](double v) { return std::exp(-v * v); });
  xl.put(u"D1", value::of(0));
  xl.put(u"E1", value::of(1));
  struct row {
    int (*command)();
    const char *range;
    int compute, exit;
  } cases[] = {{fQuad, "D1:F1", 17, 18}, {fQuad2, "D1:E1", 14, 15}, {fQuad3, "G1", 12, 13}};
  std::vector<long long> seen;
  for (const row &c : cases) {
    in_use.clear();
    xl.script_dialog({press(c.compute, {{3, text("A1")}, {5, text("B1")}, {7, text(c.range)},
                                        {9, value::of(1e-8)}, {11, value::of(1)}}),
                      press(c.exit)});
    EXPECT_EQ(c.command(), 1);
    ASSERT_FALSE(in_use.empty()) << c.range;
    EXPECT_EQ(in_use.front(), in_use.back()) << c.range;
    seen.push_back(in_use.front());
  }
  EXPECT_EQ(seen[1], seen[0]);
  EXPECT_EQ(seen[2], seen[0]);
  EXPECT_TRUE(xl.alerts().empty());
  EXPECT_EQ(xl.unreleased(), 0u);
  for (const auto &f : xl.faults()) ADD_FAILURE() << f;
}

// A command with a method list, as the vector commands have: a number box (3), the list (5),
// Compute (6), Exit (7), Save/Restore (8). Its Compute notes what it was given.
namespace probe {

using tv::solver::dialog_row;
using tv::solver::method_list;
using tv::solver::param_entry;

tv::solver::command_frame frame;
double number = 2, method = 1;
std::vector<int> bounds;
std::vector<int> methods_seen;
std::vector<bool> list_defined;
excel *xl_in_use = nullptr;

const dialog_row table[] = {
    {{TV_HELP_EN(u"probe"), nullptr, nullptr, TV_COUNTED(u"300"), TV_COUNTED(u"200"),
      TV_COUNTED(u"Probe"), nullptr}},
    {{TV_COUNTED(u"5"), TV_COUNTED(u"10"), TV_COUNTED(u"10"), nullptr, nullptr,
      TV_COUNTED(u"&Number :"), nullptr}},
    {{TV_COUNTED(u"14"), TV_COUNTED(u"18"), TV_COUNTED(u"06"), TV_COUNTED(u"200"),
      TV_COUNTED(u"100"), TV_COUNTED(u"Group"), nullptr}},
    {{TV_COUNTED(u"7"), TV_COUNTED(u"100"), TV_COUNTED(u"10"), TV_COUNTED(u"60"), nullptr,
      nullptr, nullptr}},
    {{TV_COUNTED(u"5"), TV_COUNTED(u"10"), TV_COUNTED(u"40"), nullptr, nullptr,
      TV_COUNTED(u"&Program :"), nullptr}},
    {{TV_COUNTED(u"15"), TV_COUNTED(u"100"), TV_COUNTED(u"40"), TV_COUNTED(u"100"),
      TV_COUNTED(u"48"), TV_COUNTED(u"Probe_ListBox1"), nullptr}},
    {{TV_COUNTED(u"3"), TV_COUNTED(u"10"), TV_COUNTED(u"150"), TV_COUNTED(u"60"), nullptr,
      TV_COUNTED(u"&Compute"), nullptr}},
    {{TV_COUNTED(u"2"), TV_COUNTED(u"80"), TV_COUNTED(u"150"), TV_COUNTED(u"60"), nullptr,
      TV_COUNTED(u"E&xit"), nullptr}},
    {{TV_COUNTED(u"3"), TV_COUNTED(u"150"), TV_COUNTED(u"150"), TV_COUNTED(u"60"), nullptr,
      TV_COUNTED(u"&Save/Restore"), nullptr}},
};
const XCHAR *const entries_en[] = {TV_COUNTED(u"One"), TV_COUNTED(u"Two"), TV_COUNTED(u"Three")};
const XCHAR *const entries_ja[] = {TV_COUNTED(u"一"), TV_COUNTED(u"二"), TV_COUNTED(u"三")};
const method_list list_en = {TV_COUNTED(u"Probe_ListBox1"), entries_en, 3};
const method_list list_ja = {TV_COUNTED(u"Probe_ListBox1"), entries_ja, 3};
const param_entry params[] = {{3, tv::solver::param_number, &number},
                              {5, tv::solver::param_number, &method}};

int compute(XLOPER12 *definition, int bound) {
  bounds.push_back(bound);
  int k = 0, m = 0;
  tv::solver::field_reads f{definition};
  tv::solver::read_int(f, 3, &k);
  tv::solver::read_int(f, 5, &m);
  if (f.failed != 0) return tv::solver::refuse(f.failed);
  methods_seen.push_back(m);
  list_defined.push_back(xl_in_use->has_name(u"Probe_ListBox1"));
  return m == 2 ? 5 : 0;  // method 2 sends the focus to the list
}

const tv::solver::command_description command = {
    &frame, table, table, 9, &list_en, &list_ja, params, 2, 6, compute};

}  // namespace probe

TEST(CommandFrame, DefinesTheMethodListAndHandsComputeItsLength) {
  struct row {
    const char *lang;
    const char *entry;
  } cases[] = {{"en", "Three"}, {"ja", "三"}};
  for (const row &c : cases) {
    tvtest::scoped_language lang(c.lang);
    tv::solver::fix_language();
    excel xl;
    probe::xl_in_use = &xl;
    probe::bounds.clear();
    probe::methods_seen.clear();
    probe::list_defined.clear();
    xl.script_dialog({press(6, {{5, value::of(2)}}), press(6, {{5, value::of(3)}, {3, value::of(7)}}),
                      press(7)});
    EXPECT_EQ(tv::solver::run_command(probe::command), 1);
    EXPECT_EQ(probe::bounds, (std::vector<int>{3, 3})) << c.lang;
    EXPECT_EQ(probe::methods_seen, (std::vector<int>{2, 3})) << c.lang;
    EXPECT_EQ(probe::list_defined, (std::vector<bool>{true, true})) << c.lang;
    auto names = xl.calls_of(xlfSetName);
    ASSERT_EQ(names.size(), 1u) << c.lang;
    ASSERT_EQ(names[0].args.size(), 2u);
    EXPECT_EQ(names[0].args[0], text("Probe_ListBox1"));
    ASSERT_EQ(names[0].args[1].kind, value::multi);
    EXPECT_EQ(names[0].args[1].rows, 3);
    EXPECT_EQ(names[0].args[1].columns, 1);
    EXPECT_EQ(names[0].args[1].cells[2], text(c.entry)) << c.lang;
    ASSERT_EQ(xl.dialogs().size(), 3u);
    EXPECT_EQ(xl.dialogs()[0].field(3), value::of(2));  // the saved numbers, the method 1 first
    EXPECT_EQ(xl.dialogs()[0].field(5), value::of(1));
    EXPECT_EQ(xl.dialogs()[1].focus, 5);                // Compute answered 5
    EXPECT_EQ(xl.dialogs()[2].focus, 3);                // Compute answered 0: the default item
    EXPECT_EQ(xl.dialogs()[2].field(3), value::of(7));
    EXPECT_EQ(xl.dialogs()[2].field(5), value::of(3));
    EXPECT_EQ(xl.unreleased(), 0u);
    for (const auto &f : xl.faults()) ADD_FAILURE() << f;
    probe::number = 2;
    probe::method = 1;
  }
}

TEST(CommandFrame, AnEmptyIntBoxIsRefusedAtComputeAndShownEmpty) {
  tvtest::scoped_language lang("en");
  tv::solver::fix_language();
  excel xl;
  probe::xl_in_use = &xl;
  probe::methods_seen.clear();
  // The int box emptied: Compute refuses it with its item, and the box stays empty (it is not
  // taken for 0) until a number is typed again.
  xl.script_dialog({press(6, {{3, text("")}}), press(6), press(6, {{3, value::of(4)}}), press(7)});
  EXPECT_EQ(tv::solver::run_command(probe::command), 1);
  ASSERT_EQ(xl.dialogs().size(), 4u);
  EXPECT_EQ(xl.dialogs()[1].focus, 3);
  EXPECT_EQ(xl.dialogs()[1].field(3), value());
  EXPECT_EQ(xl.dialogs()[2].focus, 3);
  EXPECT_EQ(xl.dialogs()[3].field(3), value::of(4));
  ASSERT_EQ(xl.alerts().size(), 2u);
  EXPECT_EQ(xl.alerts()[1].text, u"Invalid input");
  EXPECT_EQ(probe::methods_seen, std::vector<int>{1});  // only the third Compute got through
  EXPECT_EQ(xl.unreleased(), 0u);
  for (const auto &f : xl.faults()) ADD_FAILURE() << f;
  probe::number = 2;
}

// Both add-ins' help is on one site (TV_HELP_SITE, the worksheet add-in's too): a dialog's help
// reference, row 0 column 0 of its definition, is that site, then the solver's own path.
TEST(CommandFrame, TheHelpReferenceIsOnTheAddInsCommonSite) {
  struct row {
    const char *lang;
    const char *reference;
  } cases[] = {{"en", "https://www.tarvex.org/document/tarvex-solver-nleq1!1"},
               {"ja", "https://www.tarvex.org/jp/document/tarvex-solver-nleq1!1"}};
  for (const row &c : cases) {
    tvtest::scoped_language lang(c.lang);
    tv::solver::fix_language();
    excel xl;
    xl.script_dialog({press(dialog_step::esc)});
    EXPECT_EQ(fNLEq1(), 1);
    ASSERT_EQ(xl.dialogs().size(), 1u);
    const value &reference = xl.dialogs()[0].definition.cells[0];
    EXPECT_EQ(reference, text(c.reference)) << c.lang;
    EXPECT_EQ(reference.str.rfind(TV_HELP_SITE u"/", 0), 0u) << c.lang;
    EXPECT_EQ(xl.unreleased(), 0u);
    for (const auto &f : xl.faults()) ADD_FAILURE() << f;
  }
}

// ---- Vectors and the callbacks' exit ----

// Runs f with the frame's jump buffer armed: 0 when f returned, else the item it gave up with.
template <typename F>
int attempt(tv::solver::command_frame &frame, F f) {
  if (setjmp(frame.jump) != 0) return frame.failed_item;
  f();
  return 0;
}

XLOPER12 resolve(const char *a1) {
  std::u16string t = from_utf8(a1);
  std::vector<XCHAR> counted(t.size() + 1);
  counted[0] = XCHAR(t.size());
  for (std::size_t i = 0; i < t.size(); ++i) counted[i + 1] = t[i];
  XLOPER12 text_value, out;
  tv::solver::make_str_oper(counted.data(), &text_value);
  EXPECT_EQ(tv::solver::text_to_ref(&text_value, &out), 0) << a1;
  return out;
}

TEST(CommandFrame, VectorsRunAlongTheirReferences) {
  using namespace tv::solver;
  excel xl;
  command_frame frame;
  // A row of three variables A1:C1; functions twice each variable down E1:E3 and along G2:I2.
  for (int k = 0; k < 3; ++k) {
    std::u16string var(1, char16_t(u'A' + k));
    var += u"1";
    xl.put_formula(u"E" + std::u16string(1, char16_t(u'1' + k)), [var](const excel &x) {
      return value::of(2 * x.cell(var).num);
    });
    xl.put_formula(std::u16string(1, char16_t(u'G' + k)) + u"2", [var](const excel &x) {
      return value::of(2 * x.cell(var).num);
    });
  }
  XLOPER12 vars = resolve("A1:C1"), column = resolve("E1:E4"), row = resolve("G2:I3");
  EXPECT_TRUE(is_row_vector(&vars));
  EXPECT_FALSE(is_row_vector(&column));
  EXPECT_TRUE(is_row_vector(&row));
  EXPECT_TRUE(holds_vector(&vars, 3));
  EXPECT_FALSE(holds_vector(&vars, 4));
  XLOPER12 nothing;
  nothing.xltype = xltypeNil;
  EXPECT_FALSE(holds_vector(&nothing, 0));

  XLOPER12 multi;
  ASSERT_EQ(init_multi(&multi, 3, is_row_vector(&vars)), 0);
  double x[3] = {1, 2, 3}, down[3] = {}, along[3] = {};
  EXPECT_EQ(attempt(frame, [&] {
              write_variables(frame, &vars, &multi, 3, x, 5);
              read_function_values(frame, &column, 3, down, 7);
              read_function_values(frame, &row, 3, along, 7);
            }), 0);
  EXPECT_EQ(xl.cell(u"C1"), value::of(3));
  EXPECT_EQ(std::vector<double>(down, down + 3), (std::vector<double>{2, 4, 6}));
  EXPECT_EQ(std::vector<double>(along, along + 3), (std::vector<double>{2, 4, 6}));

  // A 2 x 2 block into a leading dimension of 3.
  double block[6] = {-1, -1, -1, -1, -1, -1};
  XLOPER12 square = resolve("E1:F2");
  xl.put(u"F1", value::of(10));
  xl.put(u"F2", value::of(20));
  EXPECT_EQ(attempt(frame, [&] { read_block(frame, &square, 2, 2, 3, block, 9); }), 0);
  EXPECT_EQ(std::vector<double>(block, block + 6), (std::vector<double>{2, 4, -1, 10, 20, -1}));

  // Giving up: an empty cell, a text, a range too small, a sheet refusing the variables.
  xl.put(u"E4", value::of_text(u"text"));
  struct row_case {
    const char *shows;
    const char *ref;
    int n;
    int item;
  } cases[] = {
      {"an empty cell", "H3:J3", 3, 7},
      {"a text", "E2:E4", 3, 8},
      {"too few cells", "E1:E2", 3, 9},
  };
  for (const row_case &c : cases) {
    XLOPER12 r = resolve(c.ref);
    double out[3];
    EXPECT_EQ(attempt(frame, [&] { read_function_values(frame, &r, c.n, out, c.item); }), c.item)
        << c.shows;
  }
  xl.protect(xl.active_sheet());
  EXPECT_EQ(attempt(frame, [&] { write_variables(frame, &vars, &multi, 3, x, 5); }), 5);
  EXPECT_EQ(attempt(frame, [&] { write_variable(frame, &vars, 1.0, 3); }), 3);
  xl.protect(xl.active_sheet(), false);

  // Start values along a column (an empty cell reads 0, a text fails), results along a row.
  XLOPER12 starts = resolve("K1:K3");
  xl.put(u"K1", value::of(4));
  xl.put(u"K3", value::of(6));
  double s[3] = {-1, -1, -1};
  EXPECT_EQ(read_along(&starts, 3, s), 0);
  EXPECT_EQ(std::vector<double>(s, s + 3), (std::vector<double>{4, 0, 6}));
  xl.put(u"K2", value::of_text(u"x"));
  EXPECT_EQ(read_along(&starts, 3, s), 1);
  XLOPER12 out = resolve("A5:D6");
  write_along(&out, 3, x, true);
  EXPECT_EQ(xl.cell(u"C5"), value::of(3));
  write_along(&out, 2, x, false);
  EXPECT_EQ(xl.cell(u"B5"), value::of_error(xlerrNum));
  EXPECT_EQ(xl.cell(u"C5"), value::of(3));
  EXPECT_EQ(xl.cell(u"A6"), value());

  tv::addin::pool_free_all();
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
