// fODE end to end: the add-in and the core library loaded into the stand-in Excel, systems whose
// solutions have closed forms, dialogs answered from a script. Every test ends with nothing Excel
// handed out left unreleased and no scripted step left over (the fixture checks).
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "solver_command_fixture.h"

namespace {

using namespace solvertest;

enum {
  n_box = 3,
  t_box = 5,
  y_box = 7,
  dydt_box = 9,
  table_box = 11,
  tolerance = 13,
  method = 15,
  compute = 18,
  exit_button = 19,
  save_restore = 20
};
enum { sr_range = 3, sr_restore = 5, sr_save = 6 };

std::vector<std::pair<int, value>> fields(int n, const char *t, const char *y, const char *dydt,
                                          const char *table, double tol = 1e-10, int m = 1) {
  return {{n_box, value::of(n)},  {t_box, text(t)},         {y_box, text(y)},
          {dydt_box, text(dydt)}, {table_box, text(table)}, {tolerance, value::of(tol)},
          {method, value::of(m)}};
}

// y' = -y: t in A1, y in A2, y' in A3.
void decay(excel &xl) {
  xl.put(u"A1", value::of(0));
  xl.put(u"A2", value::of(0));
  xl.put_formula(u"A3", [](const excel &x) { return value::of(-x.cell(u"A2").num); });
}

// Puts the column of times (and t0, y0 in the first row) into D and E.
void times(excel &xl, const std::vector<value> &t, double y0) {
  for (std::size_t k = 0; k < t.size(); ++k) {
    std::u16string row = from_utf8(std::to_string(k + 1));
    xl.put(u"D" + row, t[k]);
    xl.put(u"E" + row, value());
  }
  xl.put(u"E1", value::of(y0));
}

using InitialValueProblem = SolverCommand;

TEST_F(InitialValueProblem, DecayTabulatedRowByRowUntilAnEmptyTime) {
  open("en");
  decay(xl);
  // A text time gives #VALUE! and the next row goes on from the last time reached; the empty time
  // ends the run before the last row.
  times(xl,
        {value::of(0), value::of(0.5), value::of(1), text("later"), value::of(2), value(),
         value::of(3)},
        1);
  EXPECT_EQ(
      run(u"fODE", {press(compute, fields(1, "A1", "A2", "A3", "D1:E7")), press(exit_button)}), 1);
  EXPECT_NEAR(xl.cell(u"E2").num, std::exp(-0.5), 1e-8);
  EXPECT_NEAR(xl.cell(u"E3").num, std::exp(-1.0), 1e-8);
  EXPECT_EQ(xl.cell(u"E4"), value::of_error(xlerrValue));
  EXPECT_NEAR(xl.cell(u"E5").num, std::exp(-2.0), 1e-8);
  EXPECT_EQ(xl.cell(u"E6"), value());
  EXPECT_EQ(xl.cell(u"E7"), value());
  EXPECT_EQ(xl.cell(u"E1"), value::of(1));  // the start values stay
  EXPECT_TRUE(alerts().empty());
  ASSERT_EQ(xl.dialogs().size(), 2u);
  EXPECT_EQ(xl.dialogs()[0].title, u"Initial Value Problem of Ordinary Differential Equations");
  EXPECT_EQ(xl.dialogs()[0].field(n_box), value::of(1));
  EXPECT_EQ(xl.dialogs()[0].field(tolerance), value::of(1e-8));
  EXPECT_EQ(xl.dialogs()[0].field(method), value::of(1));
  EXPECT_EQ(xl.dialogs()[1].focus, 3);
}

// A row that the method refuses (a time repeated, a time behind the last) shows #NUM! alone: the
// rows after it are integrated from where it left t and y, as a new problem.
TEST_F(InitialValueProblem, OnlyTheRowTheMethodRefusedShowsNumError) {
  open("en");
  decay(xl);
  times(
      xl,
      {value::of(0), value::of(0.5), value::of(0.5), value::of(1), value::of(0.75), value::of(1.5)},
      1);
  std::string err = tvtest::capture_stderr([&] {
    run(u"fODE", {press(compute, fields(1, "A1", "A2", "A3", "D1:E6")), press(exit_button)});
  });
  EXPECT_NEAR(xl.cell(u"E2").num, std::exp(-0.5), 1e-8);
  EXPECT_EQ(xl.cell(u"E3"), value::of_error(xlerrNum));  // t equals tout: -3
  EXPECT_NEAR(xl.cell(u"E4").num, std::exp(-1.0), 1e-8);
  EXPECT_EQ(xl.cell(u"E5"), value::of_error(xlerrNum));  // tout behind t: -5
  EXPECT_NEAR(xl.cell(u"E6").num, std::exp(-1.5), 1e-8);
  EXPECT_EQ(err,
            "** On entry to derkf, parameter number 3 had an illegal value\n"
            "** On entry to derkf, parameter number 5 had an illegal value\n");
  EXPECT_TRUE(alerts().empty());
}

TEST_F(InitialValueProblem, TheOscillatorAsASystemAlongRowsAndColumns) {
  // y1' = y2, y2' = -y1 from (0, 1): y = (sin t, cos t). The y cells and the dy/dt cells lie in
  // a row or in a column; the callback writes and reads each along its own.
  struct row {
    const char *shows;
    const char *y, *dydt;
    const char16_t *y1, *y2, *d1, *d2;
    const char *y2_written;  // where the second y value goes, as "R1C3"
  } cases[] = {
      {"y along a row, dy/dt down a column", "B1:C1", "B3:B4", u"B1", u"C1", u"B3", u"B4", "R1C3"},
      {"y down a column, dy/dt along a row", "B1:B2", "B4:C4", u"B1", u"B2", u"B4", u"C4", "R2C2"},
  };
  open("en");
  for (const row &c : cases) {
    xl.forget_writes();
    for (const char16_t *cell : {u"B1", u"C1", u"B2", u"B3", u"B4", u"C4"}) xl.put(cell, value());
    xl.put(u"A1", value::of(0));
    std::u16string y1 = c.y1, y2 = c.y2;
    xl.put_formula(c.d1, [y2](const excel &x) { return value::of(x.cell(y2).num); });
    xl.put_formula(c.d2, [y1](const excel &x) { return value::of(-x.cell(y1).num); });
    // Row 0: t0 = 0, y0 = (0, 1); then ten output times, 0.5 apart.
    for (int k = 0; k <= 10; ++k) {
      std::u16string r = from_utf8(std::to_string(k + 1));
      xl.put(u"G" + r, value::of(0.5 * k));
      xl.put(u"H" + r, value::of(k == 0 ? 0 : -9));
      xl.put(u"I" + r, value::of(k == 0 ? 1 : -9));
    }
    run(u"fODE", {press(compute, fields(2, "A1", c.y, c.dydt, "G1:I11")), press(exit_button)});
    for (int k = 1; k <= 10; ++k) {
      std::u16string r = from_utf8(std::to_string(k + 1));
      EXPECT_NEAR(xl.cell(u"H" + r).num, std::sin(0.5 * k), 1e-8) << c.shows << " " << k;
      EXPECT_NEAR(xl.cell(u"I" + r).num, std::cos(0.5 * k), 1e-8) << c.shows << " " << k;
    }
    // Outside the table, the callback wrote t into A1 and y into the two y cells only.
    std::set<std::string> written;
    for (const auto &w : xl.writes()) {
      if (w.column < 6)
        written.insert("R" + std::to_string(w.row + 1) + "C" + std::to_string(w.column + 1));
    }
    EXPECT_EQ(written, (std::set<std::string>{"R1C1", "R1C2", c.y2_written})) << c.shows;
    EXPECT_TRUE(alerts().empty()) << c.shows;
  }
}

TEST_F(InitialValueProblem, ComputeRefusesEachBadFieldWithItsItem) {
  struct row {
    const char *shows;
    std::vector<std::pair<int, value>> typed;
    int focus;
  } cases[] = {
      {"an empty N box", {{n_box, text("")}}, n_box},
      {"N of 0", fields(0, "A1", "A2", "A3", "D1:E3"), n_box},
      {"a negative N", fields(-2, "A1", "A2", "A3", "D1:E3"), n_box},
      {"an empty t box", fields(1, "", "A2", "A3", "D1:E3"), t_box},
      {"a t text that is no reference", fields(1, "A", "A2", "A3", "D1:E3"), t_box},
      {"a 2 x 2 y range for N = 3", fields(3, "A1", "B1:C2", "B4:B6", "D1:G3"), y_box},
      {"an empty y box", fields(1, "A1", "", "A3", "D1:E3"), y_box},
      {"a dy/dt range of two cells for N = 3", fields(3, "A1", "B1:B3", "B4:B5", "D1:G3"),
       dydt_box},
      {"a range of two columns for N = 2", fields(2, "A1", "B1:B2", "B4:B5", "D1:E3"), table_box},
      {"an empty range box", fields(1, "A1", "A2", "A3", ""), table_box},
      {"a negative tolerance", fields(1, "A1", "A2", "A3", "D1:E3", -1e-8), tolerance},
      {"an empty tolerance box", {{n_box, value::of(1)}, {tolerance, text("")}}, tolerance},
  };
  open("en");
  decay(xl);
  times(xl, {value::of(0), value::of(1), value::of(2)}, 1);
  for (const row &c : cases) {
    xl.forget_dialogs();
    xl.forget_writes();
    std::size_t before = xl.alerts().size();
    run(u"fODE", {press(compute, c.typed), press(exit_button)});
    expect_refused(before, c.focus, c.shows);
    EXPECT_EQ(xl.dialogs().size(), 2u) << c.shows;
    EXPECT_TRUE(xl.writes().empty()) << c.shows;
  }

  // A method the list cannot give, through Restore.
  xl.put(u"H1", value::of(1));
  xl.put(u"H2", text("A1"));
  xl.put(u"H3", text("A2"));
  xl.put(u"H4", text("A3"));
  xl.put(u"H5", text("D1:E3"));
  xl.put(u"H6", value::of(1e-8));
  xl.put(u"H7", value::of(7));
  xl.forget_dialogs();
  std::size_t before = xl.alerts().size();
  run(u"fODE", {press(save_restore), press(sr_restore, {{sr_range, text("H1:H7")}}), press(compute),
                press(exit_button)});
  expect_refused(before, method, "method 7");
  ASSERT_EQ(xl.dialogs().size(), 4u);
  EXPECT_EQ(xl.dialogs()[1].definition.cells[4 * 7 + 5],
            text("* Cell range with 7 rows by 1 column is required"));
}

// The first field at fault gets the focus: the reads in item order (an empty int or number box, a
// text that is no reference) before the checks, and the checks in their order (the method's
// check, last, is shown through Restore above).
TEST_F(InitialValueProblem, TheFirstFieldAtFaultHasTheFocus) {
  open("en");
  // y1' = -y1, y2' = -y2 from (1, 2) at t = 0.
  xl.put(u"A1", value::of(0));
  xl.put(u"B1", value::of(0));
  xl.put(u"B2", value::of(0));
  xl.put_formula(u"C1", [](const excel &x) { return value::of(-x.cell(u"B1").num); });
  xl.put_formula(u"C2", [](const excel &x) { return value::of(-x.cell(u"B2").num); });
  xl.put(u"D1", value::of(0));
  xl.put(u"E1", value::of(1));
  xl.put(u"F1", value::of(2));
  xl.put(u"D2", value::of(1));
  xl.put(u"D3", value::of(2));
  walk_the_checks(u"fODE", compute,
                  {{n_box, text("")},
                   {t_box, text("A")},
                   {y_box, text("")},
                   {dydt_box, text("")},
                   {table_box, text("D1:E3")},
                   {tolerance, text("")},
                   {method, value::of(1)}},
                  {{0, value(), n_box},
                   {n_box, value::of(0), t_box},
                   {t_box, text(""), tolerance},
                   {tolerance, value::of(-1), n_box},
                   {n_box, value::of(2), t_box},
                   {t_box, text("A1"), y_box},
                   {y_box, text("B1:B2"), dydt_box},
                   {dydt_box, text("C1"), dydt_box},
                   {dydt_box, text("C1:C2"), table_box},
                   {table_box, text("D1:F3"), tolerance},
                   {tolerance, value::of(1e-10), 0}},
                  "fODE");
  EXPECT_NEAR(xl.cell(u"E3").num, std::exp(-2.0), 1e-8);
  EXPECT_NEAR(xl.cell(u"F3").num, 2 * std::exp(-2.0), 1e-8);
}

TEST_F(InitialValueProblem, StartValuesMustAllBeNumbers) {
  // Unlike the start values of the other commands, an empty cell in row 0 is refused.
  struct row {
    const char *shows;
    const char16_t *cell;
    value v;
  } cases[] = {{"an empty t0", u"D1", value()},
               {"an empty y0", u"F1", value()},
               {"a text y0", u"E1", text("one")},
               {"an error t0", u"D1", value::of_error(xlerrNA)}};
  open("en");
  xl.put(u"A1", value::of(0));
  xl.put(u"B1", value::of(0));
  xl.put(u"C1", value::of(0));
  xl.put_formula(u"B3", [](const excel &x) { return value::of(x.cell(u"C1").num); });
  xl.put_formula(u"C3", [](const excel &x) { return value::of(-x.cell(u"B1").num); });
  for (const row &c : cases) {
    xl.forget_dialogs();
    xl.forget_writes();
    xl.put(u"D1", value::of(0));
    xl.put(u"E1", value::of(0));
    xl.put(u"F1", value::of(1));
    xl.put(u"D2", value::of(1));
    xl.put(c.cell, c.v);
    run(u"fODE", {press(compute, fields(2, "A1", "B1:C1", "B3:C3", "D1:F2")), press(exit_button)});
    EXPECT_EQ(alerts().back(), "Invalid value in referenced cell") << c.shows;
    ASSERT_EQ(xl.dialogs().size(), 2u);
    EXPECT_EQ(xl.dialogs()[1].focus, table_box) << c.shows;
    EXPECT_TRUE(xl.writes().empty()) << c.shows;
  }
}

TEST_F(InitialValueProblem, ADerivativeCellThatTurnsIntoAnErrorStopsTheRun) {
  open("en");
  // y' = -y up to t = 1.5, #NUM! beyond: the row at 1 is done, the row at 2 stops the run with
  // the focus on the dy/dt box, the row at 3 is not reached.
  xl.put(u"A1", value::of(0));
  xl.put(u"A2", value::of(0));
  xl.put_formula(u"A3", [](const excel &x) {
    return x.cell(u"A1").num > 1.5 ? value::of_error(xlerrNum) : value::of(-x.cell(u"A2").num);
  });
  times(xl, {value::of(0), value::of(1), value::of(2), value::of(3)}, 1);
  run(u"fODE", {press(compute, fields(1, "A1", "A2", "A3", "D1:E4")), press(exit_button)});
  expect_refused(0, dydt_box, "an error in the dy/dt cell");
  EXPECT_EQ(xl.dialogs().size(), 2u);
  EXPECT_NEAR(xl.cell(u"E2").num, std::exp(-1.0), 1e-8);
  EXPECT_EQ(xl.cell(u"E3"), value());
  EXPECT_EQ(xl.cell(u"E4"), value());
}

TEST_F(InitialValueProblem, AWorkspaceTooLargeForTheMachineIsMemoryInsufficient) {
  // Radau with N = 16383 (the widest table a sheet holds) needs 9N^2 + 26N + 20 doubles, more
  // than 2^31: the size is not cut to a smaller one, and nothing is called.
  open("en");
  run(u"fODE", {press(compute, fields(16383, "A12", "A10:XFC10", "A11:XFC11", "A1:XFD2", 1e-8, 6)),
                press(exit_button)});
  EXPECT_EQ(alerts(), std::vector<std::string>{"Memory insufficient"});
  ASSERT_EQ(xl.dialogs().size(), 2u);
  EXPECT_EQ(xl.dialogs()[1].focus, 3);
  EXPECT_TRUE(xl.writes().empty());
  EXPECT_EQ(xl.recalculations(), 0);
}

TEST_F(InitialValueProblem, MethodsTheCoreLibraryLacksEndInDllOrEntryNotFound) {
  open("en");
  decay(xl);
  times(xl, {value::of(0), value::of(1)}, 1);
  for (int m = 2; m <= 6; ++m) {
    xl.forget_dialogs();
    xl.forget_writes();
    run(u"fODE",
        {press(compute, fields(1, "A1", "A2", "A3", "D1:E2", 1e-8, m)), press(exit_button)});
    EXPECT_EQ(alerts().back(), "DLL or entry not found") << m;
    ASSERT_EQ(xl.dialogs().size(), 2u);
    EXPECT_EQ(xl.dialogs()[1].focus, 3);
    EXPECT_TRUE(xl.writes().empty()) << m;
  }
}

TEST_F(InitialValueProblem, TheJapaneseDialogAndList) {
  open("ja");
  run(u"fODE", {press(exit_button)});
  ASSERT_EQ(xl.dialogs().size(), 1u);
  const value &def = xl.dialogs()[0].definition;
  EXPECT_EQ(xl.dialogs()[0].title, u"常微分方程式の初期値問題");
  EXPECT_EQ(def.rows, 22);
  EXPECT_EQ(def.cells[17 * 7 + 5],
            text("(*) t, y1, y2, ..., yN を1行とし, 最初の行には初期値を与える"));
  EXPECT_EQ(def.cells[compute * 7 + 1], text("360"));
  EXPECT_EQ(def.cells[compute * 7 + 3], text("108"));
  EXPECT_EQ(def.cells[compute * 7 + 5], text("計算開始(&C)"));
  EXPECT_EQ(def.cells[method * 7 + 5], text("ODE_ListBox1"));
  auto names = xl.calls_of(xlfSetName);
  ASSERT_EQ(names.size(), 1u);
  ASSERT_EQ(names[0].args[1].rows, 6);
  EXPECT_EQ(names[0].args[1].cells[4], text("Debdf (スティフ方程式用)"));
  EXPECT_EQ(names[0].args[1].cells[5], text("Radau (スティフ方程式用)"));
}

// ---- Methods of other libraries, through the stand-in core library ----

// The oscillator of two equations: t in A1, y in B1:C1, y' in B3:C3; the table G1:I3 from
// (0; 0, 1) to t = 0.5 and 1.
void oscillator(excel &xl) {
  xl.put(u"A1", value::of(0));
  xl.put(u"B1", value::of(0));
  xl.put(u"C1", value::of(0));
  xl.put_formula(u"B3", [](const excel &x) { return x.cell(u"C1"); });
  xl.put_formula(u"C3", [](const excel &x) { return value::of(-x.cell(u"B1").num); });
}

void oscillator_table(excel &xl, const std::vector<double> &t) {
  for (std::size_t k = 0; k < t.size(); ++k) {
    std::u16string r = from_utf8(std::to_string(k + 1));
    xl.put(u"G" + r, value::of(t[k]));
    xl.put(u"H" + r, value::of(k == 0 ? 0 : -9));
    xl.put(u"I" + r, value::of(k == 0 ? 1 : -9));
  }
}

struct recorded_arg {
  const char *name;
  double value;
};

TEST_F(InitialValueProblem, MethodsOfOtherLibrariesGetTheirArgumentsAndArrays) {
  // N = 2. The work sizes of each method's row of the list, the options it is given, and the
  // protocol: info 0 for the first row, the info it answered (1) for the next.
  struct row {
    int m;
    const char *entry;
    int lwork, liwork;
    std::vector<recorded_arg> options;
  } cases[] = {
      {2,
       "_dopri5",
       40,
       20,
       {{"itol", 0},
        {"solout", 0},
        {"iout", 0},
        {"rpar", 0},
        {"ipar", 0},
        {"dense", 0},
        {"icont", 0}}},
      {3, "_dop853", 46, 20, {{"itol", 0}, {"solout", 0}, {"dense", 0}}},
      {4, "_deabm", 170, 61, {{"itol", 0}, {"mode", 0}, {"stop", 0}}},
      {5,
       "_debdf",
       56,
       40,
       {{"itol", 0}, {"mode", 0}, {"stop", 0}, {"jacobian", 0}, {"banded", 0}}},
      // 9N^2 + 26N + 20 = 108 doubles, of which the last 8N = 16 are the second array.
      {6,
       "_radau",
       92,
       30,
       {{"itol", 0},
        {"jac", 0},
        {"ijac", 0},
        {"mljac", 2},
        {"mujac", 2},
        {"mas", 0},
        {"imas", 0},
        {"mlmas", 2},
        {"mumas", 2},
        {"solout", 0},
        {"iout", 0},
        {"lwork2", 16},
        {"work2_offset", 92}}},
  };
  stand_in_folder core("ode");
  open("en", core.addin_path());
  oscillator(xl);
  for (const row &c : cases) {
    core.record().clear();
    oscillator_table(xl, {0, 0.5, 1});
    run(u"fODE", {press(compute, fields(2, "A1", "B1:C1", "B3:C3", "G1:I3", 1e-9, c.m)),
                  press(exit_button)});
    EXPECT_TRUE(alerts().empty()) << c.entry;
    ASSERT_EQ(core.record().calls.size(), 2u) << c.entry;
    for (int k = 0; k < 2; ++k) {
      const stand_in::call &call = core.record().calls[std::size_t(k)];
      EXPECT_EQ(call.entry, c.entry);
      EXPECT_EQ(call.arg("n"), 2) << c.entry;
      EXPECT_EQ(call.arg("t"), 0.5 * k) << c.entry;
      EXPECT_EQ(call.arg("tout"), 0.5 * (k + 1)) << c.entry;
      EXPECT_EQ(call.arg("rtol"), 1e-9) << c.entry;
      EXPECT_EQ(call.arg("atol"), 1e-9) << c.entry;
      EXPECT_EQ(call.arg("lwork"), c.lwork) << c.entry;
      EXPECT_EQ(call.arg("liwork"), c.liwork) << c.entry;
      EXPECT_EQ(call.arg("info"), k) << c.entry;
      for (const recorded_arg &a : c.options)
        EXPECT_EQ(call.arg(a.name), a.value) << c.entry << " " << a.name;
    }
    EXPECT_EQ(core.record().calls[0].arg("options"), 0) << c.entry;
    for (int k = 1; k <= 2; ++k) {
      std::u16string r = from_utf8(std::to_string(k + 1));
      EXPECT_NEAR(xl.cell(u"H" + r).num, std::sin(0.5 * k), 1e-9) << c.entry;
      EXPECT_NEAR(xl.cell(u"I" + r).num, std::cos(0.5 * k), 1e-9) << c.entry;
    }
    // The derivatives the entry was given are the sheet's at the points it asked for.
    for (const auto &e : core.record().evaluations) {
      ASSERT_TRUE(e.returned);
      EXPECT_EQ(e.values, (std::vector<double>{e.x[1], -e.x[0]})) << c.entry;
    }
  }
}

// After a row whose call the method refused, the next row starts a new problem: info 0, and the
// first 20 elements of both work arrays back at their defaults (the method wrote its counts
// there), from where the refused row left t and y.
TEST_F(InitialValueProblem, AfterARefusedRowAMethodOfAnotherLibraryStartsAfresh) {
  stand_in_folder core("ode-restart");
  open("en", core.addin_path());
  oscillator(xl);
  oscillator_table(xl, {0, 0.5, 0.5, 1});
  run(u"fODE",
      {press(compute, fields(2, "A1", "B1:C1", "B3:C3", "G1:I4", 1e-9, 2)), press(exit_button)});
  const auto &calls = core.record().calls;
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[0].arg("info"), 0);
  EXPECT_EQ(calls[1].arg("info"), 1);  // refused: tout does not move t (info -5)
  EXPECT_EQ(calls[2].arg("info"), 0);
  EXPECT_GT(calls[1].arg("options"), 0);
  EXPECT_EQ(calls[2].arg("options"), 0);
  EXPECT_EQ(calls[2].arg("t"), 0.5);
  EXPECT_NEAR(xl.cell(u"H2").num, std::sin(0.5), 1e-9);
  EXPECT_EQ(xl.cell(u"H3"), value::of_error(xlerrNum));
  EXPECT_EQ(xl.cell(u"I3"), value::of_error(xlerrNum));
  EXPECT_NEAR(xl.cell(u"H4").num, std::sin(1.0), 1e-9);
  EXPECT_NEAR(xl.cell(u"I4").num, std::cos(1.0), 1e-9);
}

}  // namespace
