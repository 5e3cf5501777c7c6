// fNLEq1 and fNLOpt1 end to end: the add-in and the core library loaded into the stand-in Excel,
// sheets whose formulas are closed forms, dialogs answered from a script. Every test ends with
// nothing Excel handed out left unreleased and no scripted step left over (the fixture checks).
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "solver_command_fixture.h"

namespace {

using namespace solvertest;

// The items of both dialogs.
enum { variable = 3, function = 5, range = 7, tolerance = 9, compute = 10, exit_button = 11,
       save_restore = 12 };
// The items of the Save/Restore dialog.
enum { sr_range = 3, sr_restore = 5, sr_save = 6, sr_exit = 7 };

const double sqrt2 = std::sqrt(2.0);

// x^2 - 2 in B1 over the variable A1.
void square_minus_two(excel &xl) {
  xl.put(u"A1", value::of(0));
  xl.put_formula(u"B1", [](const excel &x) {
    double v = x.cell(u"A1").num;
    return value::of(v * v - 2);
  });
}

std::vector<std::pair<int, value>> fields(const char *var, const char *fn, const char *rng,
                                          double tol = 1e-8) {
  return {{variable, text(var)}, {function, text(fn)}, {range, text(rng)}, {tolerance, value::of(tol)}};
}

using OneVariable = SolverCommand;

TEST_F(OneVariable, SolvesEachRowUntilAnEmptyFirstEnd) {
  open("en");
  square_minus_two(xl);
  // Rows: a root in [1, 2]; a text end (#VALUE!, the run goes on); a root in [-2, -1]; an empty
  // first end, which ends the run before the last row.
  xl.put(u"D1", value::of(1));
  xl.put(u"E1", value::of(2));
  xl.put(u"D2", value::of(0));
  xl.put(u"E2", text("two"));
  xl.put(u"D3", value::of(-2));
  xl.put(u"E3", value::of(-1));
  xl.put(u"E4", value::of(5));
  xl.put(u"D5", value::of(1));
  xl.put(u"E5", value::of(2));
  EXPECT_EQ(run(u"fNLEq1", {press(compute, fields("A1", "B1", "D1:F5")), press(exit_button)}), 1);

  EXPECT_NEAR(xl.cell(u"F1").num, sqrt2, 3e-8);
  EXPECT_EQ(xl.cell(u"F2"), value::of_error(xlerrValue));
  EXPECT_NEAR(xl.cell(u"F3").num, -sqrt2, 3e-8);
  EXPECT_EQ(xl.cell(u"F4"), value());
  EXPECT_EQ(xl.cell(u"F5"), value());
  EXPECT_TRUE(alerts().empty());
  ASSERT_EQ(xl.dialogs().size(), 2u);
  EXPECT_EQ(xl.dialogs()[0].title, u"General Nonlinear Equation");
  EXPECT_EQ(xl.dialogs()[0].focus, 3);
  EXPECT_EQ(xl.dialogs()[1].focus, 3);  // after a Compute that ended well
}

TEST_F(OneVariable, WritesNumErrorWithoutASignChangeAndTheRootWhenItIsExact) {
  struct row {
    const char *shows;
    double a, b;
    bool linear;  // x - 1 instead of x^2 - 2
    value result;
    const char *report;
  } cases[] = {
      {"no sign change in [3, 4]: info 3", 3, 4, false, value::of_error(xlerrNum),
       "** Error number 3 occurred in dfzero\n"},
      // x - 1 on [0, 2]: the first bisection lands on 1, where f is exactly 0 (info 1).
      {"an exact root: info 1", 0, 2, true, value::of(1), "** Error number 1 occurred in dfzero\n"},
  };
  open("en");
  for (const row &c : cases) {
    xl.put(u"A1", value::of(0));
    bool linear = c.linear;
    xl.put_formula(u"B1", [linear](const excel &x) {
      double v = x.cell(u"A1").num;
      return value::of(linear ? v - 1 : v * v - 2);
    });
    xl.put(u"D1", value::of(c.a));
    xl.put(u"E1", value::of(c.b));
    std::string err = tvtest::capture_stderr([&] {
      run(u"fNLEq1", {press(compute, fields("A1", "B1", "D1:F1")), press(exit_button)});
    });
    EXPECT_EQ(xl.cell(u"F1"), c.result) << c.shows << ": " << describe(xl.cell(u"F1"));
    EXPECT_EQ(err, c.report) << c.shows;
    EXPECT_TRUE(alerts().empty()) << c.shows;
  }
}

TEST_F(OneVariable, MinimisesStartingAtTheGoldenSectionPoint) {
  open("en");
  xl.put(u"A1", value::of(0));
  xl.put_formula(u"B1", [](const excel &x) {
    double v = x.cell(u"A1").num;
    return value::of((v - 2) * (v - 2));
  });
  xl.put(u"D1", value::of(0));
  xl.put(u"E1", value::of(5));
  EXPECT_EQ(run(u"fNLOpt1", {press(compute, fields("A1", "B1", "D1:F1")), press(exit_button)}), 1);
  // The first point of Brent's search is a + c (b - a), c = (3 - sqrt 5) / 2.
  ASSERT_FALSE(xl.writes().empty());
  EXPECT_EQ(xl.writes()[0].row, 0);
  EXPECT_EQ(xl.writes()[0].column, 0);
  EXPECT_DOUBLE_EQ(xl.writes()[0].written.num, 0 + (3 - std::sqrt(5.0)) / 2 * 5);
  EXPECT_NEAR(xl.cell(u"F1").num, 2, 1e-6);
  EXPECT_EQ(xl.dialogs()[0].title, u"Univariate Nonlinear Optimization");
  EXPECT_TRUE(alerts().empty());
}

TEST_F(OneVariable, MinimisesOnIntervalsWhoseSumOrLengthOverflows) {
  // |x - kink| on rows whose a + b or b - a is beyond the largest double: every trial value
  // written into A1 lies in the row's interval, and so does the answer, within the tolerance.
  const struct {
    const char *shows;
    double a, b, kink;
  } rows[] = {
      {"b - a overflows", -1e308, 1e308, 3e307},
      {"-DBL_MAX to DBL_MAX", -1.7976931348623157e308, 1.7976931348623157e308, 3e307},
      {"a + b overflows", 1e308, 1.7e308, 1.42e308},
  };
  open("en");
  for (const auto &row : rows) {
    xl.forget_writes();
    xl.put(u"A1", value::of(0));
    const double kink = row.kink;
    xl.put_formula(u"B1", [kink](const excel &x) {
      return value::of(std::fabs(x.cell(u"A1").num - kink));
    });
    xl.put(u"D1", value::of(row.a));
    xl.put(u"E1", value::of(row.b));
    run(u"fNLOpt1", {press(compute, fields("A1", "B1", "D1:F1")), press(exit_button)});
    for (const auto &w : xl.writes()) {
      if (w.row == 0 && w.column == 0) {
        EXPECT_TRUE(w.written.num >= row.a && w.written.num <= row.b)
            << row.shows << ": " << w.written.num;
      }
    }
    // Within 2 tol1 of the kink, tol1 = sqrt(2^-53) |x| + 1e-8/3.
    const double x = xl.cell(u"F1").num;
    EXPECT_TRUE(x >= row.a && x <= row.b) << row.shows << ": " << x;
    EXPECT_NEAR(x, kink, 2 * (1.0536712127723509e-08 * std::fabs(kink) + 1e-8 / 3)) << row.shows;
    EXPECT_TRUE(alerts().empty()) << row.shows;
  }
}

TEST_F(OneVariable, AFunctionCellThatTurnsIntoAnErrorStopsTheRun) {
  struct row {
    const char *command;
  } cases[] = {{"fNLEq1"}, {"fNLOpt1"}};
  open("en");
  for (const row &c : cases) {
    xl.forget_writes();
    xl.forget_dialogs();
    // x^2 - 2 up to 10, #DIV/0! beyond: the first row is solved, the second meets the error at
    // its first evaluation, the third is never reached.
    xl.put(u"A1", value::of(0));
    xl.put_formula(u"B1", [](const excel &x) {
      double v = x.cell(u"A1").num;
      return v > 10 ? value::of_error(xlerrDiv0) : value::of(v * v - 2);
    });
    for (const char16_t *cell : {u"F1", u"F2", u"F3"}) xl.put(cell, value());
    xl.put(u"D1", value::of(1));
    xl.put(u"E1", value::of(2));
    xl.put(u"D2", value::of(5));
    xl.put(u"E2", value::of(20));
    xl.put(u"D3", value::of(1));
    xl.put(u"E3", value::of(2));
    std::size_t before = xl.alerts().size();
    run(from_utf8(c.command), {press(compute, fields("A1", "B1", "D1:F3")), press(exit_button)});
    ASSERT_EQ(xl.alerts().size(), before + 1) << c.command;
    EXPECT_EQ(xl.alerts().back().text, u"Invalid input") << c.command;
    EXPECT_EQ(xl.alerts().back().type, 3) << c.command;
    ASSERT_EQ(xl.dialogs().size(), 2u) << c.command;
    EXPECT_EQ(xl.dialogs()[1].focus, function) << c.command;
    EXPECT_EQ(xl.cell(u"F1").kind, value::number) << c.command;
    EXPECT_EQ(xl.cell(u"F2"), value()) << c.command;
    EXPECT_EQ(xl.cell(u"F3"), value()) << c.command;
    // Besides the trial values in A1, only the first row's answer was written.
    EXPECT_EQ(writes_outside_column(0), std::vector<std::string>{"R1C6"}) << c.command;
  }
}

TEST_F(OneVariable, ComputeRefusesEachBadFieldWithItsItem) {
  struct row {
    const char *shows;
    const char *var, *fn, *rng;
    double tol;
    int focus;
  } cases[] = {
      {"an empty variable box", "", "B1", "D1:F1", 1e-8, variable},
      {"a variable text that is no reference", "A1:", "B1", "D1:F1", 1e-8, variable},
      {"an empty function box", "A1", "", "D1:F1", 1e-8, function},
      {"a function text naming no sheet", "A1", "Nowhere!B1", "D1:F1", 1e-8, function},
      {"an empty range box", "A1", "B1", "", 1e-8, range},
      {"a range of two columns", "A1", "B1", "D1:E3", 1e-8, range},
      {"a negative tolerance", "A1", "B1", "D1:F1", -1e-8, tolerance},
  };
  open("en");
  square_minus_two(xl);
  xl.put(u"D1", value::of(1));
  xl.put(u"E1", value::of(2));
  for (const char16_t *command : {u"fNLEq1", u"fNLOpt1"}) {
    for (const row &c : cases) {
      xl.forget_dialogs();
      xl.forget_writes();
      std::size_t before = xl.alerts().size();
      run(command, {press(compute, fields(c.var, c.fn, c.rng, c.tol)), press(exit_button)});
      ASSERT_EQ(xl.alerts().size(), before + 1) << c.shows;
      EXPECT_EQ(xl.alerts().back().text, u"Invalid input") << c.shows;
      ASSERT_EQ(xl.dialogs().size(), 2u) << c.shows;
      EXPECT_EQ(xl.dialogs()[1].focus, c.focus) << c.shows;
      EXPECT_TRUE(xl.writes().empty()) << c.shows;
    }
  }
  // A tolerance of 0 is accepted.
  xl.forget_writes();
  std::size_t before = xl.alerts().size();
  run(u"fNLEq1", {press(compute, fields("A1", "B1", "D1:F1", 0)), press(exit_button)});
  EXPECT_EQ(xl.alerts().size(), before);
  EXPECT_NEAR(xl.cell(u"F1").num, sqrt2, 1e-14);
}

TEST_F(OneVariable, AnEmptyToleranceBoxIsRefusedAndOfferedEmptyAgain) {
  open("en");
  square_minus_two(xl);
  xl.put(u"D1", value::of(1));
  xl.put(u"E1", value::of(2));
  for (const char16_t *command : {u"fNLEq1", u"fNLOpt1"}) {
    xl.forget_dialogs();
    xl.forget_writes();
    auto typed = fields("A1", "B1", "D1:F1");
    typed[3].second = text("");  // the tolerance box emptied
    std::size_t before = xl.alerts().size();
    run(command, {press(compute, typed), press(exit_button)});
    ASSERT_EQ(xl.alerts().size(), before + 1);
    EXPECT_EQ(xl.alerts().back().text, u"Invalid input");
    ASSERT_EQ(xl.dialogs().size(), 2u);
    EXPECT_EQ(xl.dialogs()[1].focus, tolerance);
    EXPECT_EQ(xl.dialogs()[1].field(tolerance), value());  // not 0
    EXPECT_TRUE(xl.writes().empty());
    // The next run offers the box empty; Save empties the cell that stands for it.
    xl.put(u"H4", value::of(5));
    run(command, {press(save_restore), press(sr_save, {{sr_range, text("H1:H4")}}),
                  press(exit_button)});
    ASSERT_EQ(xl.dialogs().size(), 5u);
    EXPECT_EQ(xl.dialogs()[2].field(tolerance), value());
    EXPECT_EQ(xl.dialogs()[4].field(tolerance), value());
    EXPECT_EQ(xl.cell(u"H3"), text("D1:F1"));
    EXPECT_EQ(xl.cell(u"H4"), value());
    // A number typed again is taken.
    run(command, {press(compute, fields("A1", "B1", "D1:F1")), press(exit_button)});
    EXPECT_EQ(xl.alerts().size(), before + 1);
    EXPECT_EQ(xl.cell(u"F1").kind, value::number);
    // Restored from the range Save wrote, the empty cell gives the empty box back, not a 0 that
    // Compute would take: it is refused again.
    xl.forget_dialogs();
    xl.forget_writes();
    std::size_t restored = xl.alerts().size();
    run(command, {press(save_restore), press(sr_restore, {{sr_range, text("H1:H4")}}),
                  press(compute), press(exit_button)});
    ASSERT_EQ(xl.dialogs().size(), 4u);
    EXPECT_EQ(xl.dialogs()[2].field(range), text("D1:F1"));
    EXPECT_EQ(xl.dialogs()[2].field(tolerance), value());
    ASSERT_EQ(xl.alerts().size(), restored + 1);
    EXPECT_EQ(xl.alerts().back().text, u"Invalid input");
    EXPECT_EQ(xl.dialogs()[3].focus, tolerance);
    EXPECT_TRUE(xl.writes().empty());
  }
}

TEST_F(OneVariable, MessagesAndTitlesFollowTheLanguageFixedAtOpening) {
  open("ja");
  square_minus_two(xl);
  run(u"fNLEq1", {press(compute, fields("", "B1", "D1:F1")), press(exit_button)});
  run(u"fNLOpt1", {press(exit_button)});
  EXPECT_EQ(alerts(), std::vector<std::string>{"入力に誤りがあります"});
  ASSERT_EQ(xl.dialogs().size(), 3u);
  EXPECT_EQ(xl.dialogs()[0].title, u"1変数非線形方程式");
  EXPECT_EQ(xl.dialogs()[2].title, u"1変数非線形最適化");
  // The Japanese Compute button is wider.
  const value &def = xl.dialogs()[0].definition;
  EXPECT_EQ(def.cells[10 * 7 + 1], text("360"));
  EXPECT_EQ(def.cells[10 * 7 + 3], text("108"));
  EXPECT_EQ(def.cells[10 * 7 + 5], text("計算開始(&C)"));
}

TEST_F(OneVariable, ADialogThatCannotBeShownEndsTheCommand) {
  open("en");
  // Excel answers an error, or the call fails: either way the dialog is not shown again.
  EXPECT_EQ(run(u"fNLEq1", {press(dialog_step::cannot_show)}), 1);
  EXPECT_EQ(xl.dialogs().size(), 1u);
  xl.fail_call(xlfDialogBox);
  EXPECT_EQ(run(u"fNLOpt1", {}), 1);
  EXPECT_EQ(xl.calls_of(xlfDialogBox).size(), 2u);
  // Esc ends it too.
  EXPECT_EQ(run(u"fNLEq1", {press(dialog_step::esc)}), 1);
  EXPECT_EQ(xl.dialogs().size(), 2u);
}

TEST_F(OneVariable, ASheetThatRefusesTheTrialValueStopsTheRunAtTheVariableBox) {
  open("en");
  square_minus_two(xl);
  xl.put(u"D1", value::of(1));
  xl.put(u"E1", value::of(2));
  xl.protect(xl.active_sheet());
  run(u"fNLEq1", {press(compute, fields("A1", "B1", "D1:F1")), press(exit_button)});
  EXPECT_EQ(alerts(), std::vector<std::string>{"Invalid input"});
  ASSERT_EQ(xl.dialogs().size(), 2u);
  EXPECT_EQ(xl.dialogs()[1].focus, variable);
  EXPECT_EQ(xl.recalculations(), 0);
  EXPECT_EQ(xl.cell(u"F1"), value());
}

TEST_F(OneVariable, FieldsAreOfferedAgainAsTheyWereAtTheLastComputeOrSaveRestore) {
  open("en");
  square_minus_two(xl);
  // First run: the initial fields; Compute with an empty range box (refused), then Exit.
  run(u"fNLEq1", {press(compute, fields("A1", "B1", "", 1e-6)), press(exit_button)});
  const auto &first = xl.dialogs()[0];
  EXPECT_EQ(first.field(variable), text(""));  // the empty buffers
  EXPECT_EQ(first.field(range), text(""));
  EXPECT_EQ(first.field(tolerance), value::of(1e-8));
  // Second run: what was typed before that Compute; typing and leaving with Exit keeps nothing.
  run(u"fNLEq1", {press(exit_button, fields("X9", "Y9", "Z9", 5))});
  const auto &second = xl.dialogs()[2];
  EXPECT_EQ(second.field(variable), text("A1"));
  EXPECT_EQ(second.field(function), text("B1"));
  EXPECT_EQ(second.field(range), text(""));
  EXPECT_EQ(second.field(tolerance), value::of(1e-6));
  run(u"fNLEq1", {press(exit_button)});
  EXPECT_EQ(xl.dialogs()[3].fields, second.fields);
  // The other command keeps its own fields.
  run(u"fNLOpt1", {press(exit_button)});
  EXPECT_EQ(xl.dialogs()[4].field(variable), text(""));
}

TEST_F(OneVariable, LongTextsAreCutToTheBuffers) {
  open("en");
  std::string long_text(300, 'A');
  run(u"fNLEq1", {press(compute, {{variable, text(long_text.c_str())}}), press(exit_button)});
  ASSERT_EQ(xl.dialogs().size(), 2u);
  EXPECT_EQ(xl.dialogs()[1].field(variable), text(long_text.substr(0, 258).c_str()));
  EXPECT_EQ(xl.dialogs()[1].focus, variable);  // no reference
}

// ---- Save/Restore ----

struct save_restore_language {
  const char *lang;
  const char *title, *note, *invalid_input, *data_ignored;
};
const save_restore_language sr_languages[] = {
    {"en", "Save/Restore Parameters", "* Cell range with 4 rows by 1 column is required",
     "Invalid input", "Invalid data ignored"},
    {"ja", "パラメータの保存/読込", "(*) 4行×1列の領域が必要です", "入力に誤りがあります",
     "誤りがあるデータを無視しました"},
};

class SaveRestore : public SolverCommand,
                    public ::testing::WithParamInterface<save_restore_language> {};

TEST_P(SaveRestore, RoundTripsTheFieldsThroughARange) {
  const save_restore_language &L = GetParam();
  open(L.lang);
  // Save the four fields into H1:H4 of a 5 x 2 range: only the first column's first four cells.
  run(u"fNLEq1", {press(save_restore, fields("A1", "B1", "D1:F3", 1e-6)),
                  press(sr_save, {{sr_range, text("H1:I5")}}), press(exit_button)});
  ASSERT_EQ(xl.dialogs().size(), 3u);
  const dialog_showing &sub = xl.dialogs()[1];
  EXPECT_EQ(sub.title, from_utf8(L.title));
  EXPECT_EQ(sub.focus, sr_range);
  EXPECT_EQ(sub.definition.cells[4 * 7 + 5], text(L.note));
  EXPECT_EQ(xl.dialogs()[2].focus, save_restore);
  EXPECT_EQ(xl.cell(u"H1"), text("A1"));
  EXPECT_EQ(xl.cell(u"H2"), text("B1"));
  EXPECT_EQ(xl.cell(u"H3"), text("D1:F3"));
  EXPECT_EQ(xl.cell(u"H4"), value::of(1e-6));
  EXPECT_EQ(xl.cell(u"H5"), value());
  EXPECT_EQ(writes_outside_column(7), std::vector<std::string>{});
  EXPECT_TRUE(alerts().empty());

  // Restore into the other command: the range text is offered again; a number where a text
  // belongs is ignored with one message, the other cells are taken.
  xl.put(u"H2", value::of(7));
  xl.forget_dialogs();
  run(u"fNLOpt1", {press(save_restore), press(sr_restore), press(exit_button)});
  ASSERT_EQ(xl.dialogs().size(), 3u);
  EXPECT_EQ(xl.dialogs()[1].field(sr_range), text("H1:I5"));
  EXPECT_EQ(alerts(), std::vector<std::string>{L.data_ignored});
  const dialog_showing &after = xl.dialogs()[2];
  EXPECT_EQ(after.field(variable), text("A1"));
  EXPECT_EQ(after.field(function), text(""));  // kept: it was empty
  EXPECT_EQ(after.field(range), text("D1:F3"));
  EXPECT_EQ(after.field(tolerance), value::of(1e-6));

  // A range of three rows is refused before anything is written; Exit then closes the
  // sub-dialog and nothing changes.
  xl.forget_dialogs();
  xl.forget_writes();
  run(u"fNLEq1", {press(save_restore), press(sr_save, {{sr_range, text("J1:J3")}}),
                  press(sr_exit), press(exit_button)});
  ASSERT_EQ(xl.dialogs().size(), 4u);
  EXPECT_EQ(xl.dialogs()[2].focus, sr_range);
  EXPECT_EQ(alerts().back(), L.invalid_input);
  EXPECT_TRUE(xl.writes().empty());
}

TEST_P(SaveRestore, LongTextsAreCut) {
  const save_restore_language &L = GetParam();
  open(L.lang);
  std::string long_text(300, 'B');
  xl.put(u"H1", text(long_text.c_str()));
  run(u"fNLEq1", {press(save_restore), press(sr_restore, {{sr_range, text(long_text.c_str())}}),
                  press(sr_exit), press(exit_button)});
  ASSERT_EQ(xl.dialogs().size(), 4u);
  EXPECT_EQ(xl.dialogs()[2].field(sr_range), text(long_text.substr(0, 258).c_str()));
  run(u"fNLEq1", {press(save_restore), press(sr_restore, {{sr_range, text("H1:H4")}}),
                  press(exit_button)});
  EXPECT_EQ(xl.dialogs().back().field(variable), text(long_text.substr(0, 258).c_str()));
}

TEST_P(SaveRestore, ASheetThatRefusesTheValuesIsNoSave) {
  const save_restore_language &L = GetParam();
  open(L.lang);
  xl.protect(xl.active_sheet());
  run(u"fNLEq1", {press(save_restore), press(sr_save, {{sr_range, text("H1:H4")}}),
                  press(sr_exit), press(exit_button)});
  EXPECT_EQ(alerts(), std::vector<std::string>{L.invalid_input});
  ASSERT_EQ(xl.dialogs().size(), 4u);
  EXPECT_EQ(xl.dialogs()[2].focus, sr_range);
}

INSTANTIATE_TEST_SUITE_P(Languages, SaveRestore, ::testing::ValuesIn(sr_languages),
                         [](const auto &info) { return std::string(info.param.lang); });

// ---- Loading the core library ----

TEST_F(OneVariable, WithoutEitherLibraryTheCommandEndsAtOnce) {
  add_in_folder folder("alone", {});
  open("en", folder.addin_path());
  EXPECT_EQ(run(u"fNLEq1", {}), 1);
  EXPECT_EQ(alerts(), std::vector<std::string>{"DLL or entry not found"});
  EXPECT_TRUE(xl.dialogs().empty());
}

TEST_F(OneVariable, TheReducedEditionServesWhenTheCoreLibraryIsMissing) {
  add_in_folder folder("lite", {{"Tarvex", "TarvexLite"}});
  open("en", folder.addin_path());
  square_minus_two(xl);
  xl.put(u"D1", value::of(1));
  xl.put(u"E1", value::of(2));
  run(u"fNLEq1", {press(compute, fields("A1", "B1", "D1:F1")), press(exit_button)});
  EXPECT_TRUE(alerts().empty());
  EXPECT_NEAR(xl.cell(u"F1").num, sqrt2, 3e-8);
}

TEST_F(OneVariable, ALibraryWithoutTheEntryKeepsTheDialogOpen) {
  // A library of that name that lacks _dfzero and _dfmin.
  add_in_folder folder("noentry", {{"Diagout_32", "TarvexLite"}});
  open("ja", folder.addin_path());
  square_minus_two(xl);
  xl.put(u"D1", value::of(1));
  xl.put(u"E1", value::of(2));
  for (const char16_t *command : {u"fNLEq1", u"fNLOpt1"}) {
    xl.forget_dialogs();
    run(command, {press(compute, fields("A1", "B1", "D1:F1")), press(exit_button)});
    EXPECT_EQ(alerts().back(), "DLLあるいはエントリーポイントが見つかりませんでした");
    ASSERT_EQ(xl.dialogs().size(), 2u);
    EXPECT_EQ(xl.dialogs()[1].focus, 3);
  }
  EXPECT_EQ(xl.cell(u"F1"), value());
}

}  // namespace
