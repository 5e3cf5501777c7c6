// fQuad, fQuad2 and fQuad3 end to end: the add-in and the core library loaded into the stand-in
// Excel, integrands whose integrals have closed forms, dialogs answered from a script. Every test
// ends with nothing Excel handed out left unreleased and no scripted step left over (the fixture
// checks).
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "solver_command_fixture.h"

namespace {

using namespace solvertest;

// Used for the closed forms below: 4/(1+x^2) over [0, 1] gives pi, e^-x^2 over the whole line
// gives sqrt(pi), and pi is the omega of the Qawo cases.
const double pi = std::acos(-1.0);

// Items every quadrature dialog shares.
enum { variable = 3, function = 5, range = 7, tolerance = 9, method = 11 };
// The buttons and the items of each command's own.
struct buttons {
  // Item numbers of the three buttons. They differ per command because each dialog has a different
  // number of its own items ahead of them.
  int compute, exit, save_restore;
};
// fQuad has two weight boxes (14, 16) before its buttons 17 to 19; fQuad2 has omega at 13 and
// buttons 14 to 16; fQuad3 has its buttons right after the method list at 11.
const buttons quad_buttons = {17, 18, 19}, quad2_buttons = {14, 15, 16},
              quad3_buttons = {12, 13, 14};
// Numbers overlap across dialogs: 14 is fQuad's first weight but fQuad2's Compute and fQuad3's
// Save/Restore. Each constant must be used only with the command it belongs to.
enum { weight1 = 14, weight2 = 16, omega = 13 };
// The Save/Restore dialog.
enum { sr_range = 3, sr_restore = 5, sr_save = 6, sr_exit = 7 };

// The integrand f(A1) in B1.
void integrand(excel &xl, std::function<double(double)> f) {
  // Each call resets A1 to a number and replaces B1's formula, so a test that installs a new
  // integrand per case starts from the same sheet.
  xl.put(u"A1", value::of(0));
  // f is captured by copy, so the formula keeps its own std::function after the argument is gone.
  xl.put_formula(u"B1", [f](const excel &x) { return value::of(f(x.cell(u"A1").num)); });
}

// Types the five boxes every quadrature dialog shares. The tolerance default of 1e-10 differs from
// the 1e-8 the dialog first offers, and the other-library cases check that 1e-10 arrives as
// epsabs, epsrel or eps. Weight and omega boxes are not typed here; callers append them.
std::vector<std::pair<int, value>> fields(const char *rng, int m = 1, double tol = 1e-10,
                                          const char *var = "A1", const char *fn = "B1") {
  return {{variable, text(var)},
          {function, text(fn)},
          {range, text(rng)},
          {tolerance, value::of(tol)},
          {method, value::of(m)}};
}

using Quadrature = SolverCommand;

TEST_F(Quadrature, FiniteIntervalsRowByRowUntilAnEmptyEnd) {
  open("en");
  // Integral over [a, b] is 4 (atan b - atan a). [0, 1] gives pi, [1, 0] gives -pi, [0, 1/2] gives
  // 4 atan(1/2).
  integrand(xl, [](double x) { return 4 / (1 + x * x); });
  // Rows: [0, 1]; the reversed [1, 0]; a text end (#VALUE!, the run goes on); [0, 1/2]; an
  // empty first end, which ends the run before the last row.
  const char16_t *table[][2] = {{u"D1", u"E1"}, {u"D2", u"E2"}, {u"D3", u"E3"},
                                {u"D4", u"E4"}, {u"D5", u"E5"}, {u"D6", u"E6"}};
  // Rows 3 and 5 are overwritten after the loop. Row 6 would give pi if reached, so an empty F6
  // proves the run stopped at row 5.
  double ends[][2] = {{0, 1}, {1, 0}, {0, 0}, {0, 0.5}, {0, 0}, {0, 1}};
  for (int i = 0; i < 6; ++i) {
    xl.put(table[i][0], value::of(ends[i][0]));
    xl.put(table[i][1], value::of(ends[i][1]));
  }
  xl.put(u"E3", text("one"));
  xl.put(u"D5", value());
  // The command returns 1 after a normal Exit.
  EXPECT_EQ(run(u"fQuad", {press(quad_buttons.compute, fields("D1:F6")), press(quad_buttons.exit)}),
            1);
  EXPECT_NEAR(xl.cell(u"F1").num, pi, 1e-9);
  EXPECT_NEAR(xl.cell(u"F2").num, -pi, 1e-9);
  EXPECT_EQ(xl.cell(u"F3"), value::of_error(xlerrValue));
  EXPECT_NEAR(xl.cell(u"F4").num, 4 * std::atan(0.5), 1e-9);
  // Row 5's empty first end leaves its own output empty too.
  EXPECT_EQ(xl.cell(u"F5"), value());
  EXPECT_EQ(xl.cell(u"F6"), value());
  EXPECT_TRUE(alerts().empty());
  ASSERT_EQ(xl.dialogs().size(), 2u);
  EXPECT_EQ(xl.dialogs()[0].title, u"Quadrature (finite interval)");
  // Item 3 is the variable box: it has the focus on first showing and again after a Compute that
  // went through.
  EXPECT_EQ(xl.dialogs()[0].focus, 3);
  EXPECT_EQ(xl.dialogs()[1].focus, 3);
  // The fields as the command offers them first.
  EXPECT_EQ(xl.dialogs()[0].field(tolerance), value::of(1e-8));
  EXPECT_EQ(xl.dialogs()[0].field(method), value::of(1));
  EXPECT_EQ(xl.dialogs()[0].field(weight1), value::of(1));
  EXPECT_EQ(xl.dialogs()[0].field(weight2), value::of(1));
}

TEST_F(Quadrature, HalfLinesInBothDirections) {
  open("en");
  // e^-|x|: 1 over [0, +inf) and over (-inf, 0]; e^-1 over [1, +inf); 2 - e^-1 over (-inf, 1].
  integrand(xl, [](double x) { return std::exp(-std::fabs(x)); });
  struct row {
    int method;
    double end, integral;
  } cases[] = {{1, 0, 1}, {1, 1, std::exp(-1.0)}, {2, 0, 1}, {2, 1, 2 - std::exp(-1.0)}};
  for (const row &c : cases) {
    xl.put(u"D1", value::of(c.end));
    // Range D1:E1 has the end in D and the output in E. E1 is cleared so each case reads its own
    // result.
    xl.put(u"E1", value());
    run(u"fQuad2",
        {press(quad2_buttons.compute, fields("D1:E1", c.method)), press(quad2_buttons.exit)});
    EXPECT_NEAR(xl.cell(u"E1").num, c.integral, 1e-9) << c.method << " " << c.end;
  }
  EXPECT_TRUE(alerts().empty());
  EXPECT_EQ(xl.dialogs()[0].title, u"Quadrature (semi-infinite interval)");
  // The omega box is offered as 1 initially.
  EXPECT_EQ(xl.dialogs()[0].field(omega), value::of(1));

  // Rows: a text (#VALUE!, the run goes on), then an end, then an empty row ending the run.
  xl.put(u"D1", text("zero"));
  // D3 stays empty, so row 3 ends the run. D4 = 0 would give 1 if reached, which is why E4 must
  // stay empty.
  xl.put(u"D2", value::of(0));
  xl.put(u"D4", value::of(0));
  // Clears the outputs left by the case loop above.
  for (const char16_t *cell : {u"E1", u"E2", u"E3", u"E4"}) xl.put(cell, value());
  run(u"fQuad2", {press(quad2_buttons.compute, fields("D1:E4", 1)), press(quad2_buttons.exit)});
  EXPECT_EQ(xl.cell(u"E1"), value::of_error(xlerrValue));
  EXPECT_NEAR(xl.cell(u"E2").num, 1, 1e-9);
  EXPECT_EQ(xl.cell(u"E3"), value());
  EXPECT_EQ(xl.cell(u"E4"), value());
}

TEST_F(Quadrature, TheWholeLineIntoEveryRowOfTheOutput) {
  open("en");
  // Captured by reference so the formula counts every evaluation the command triggers.
  int evaluations = 0;
  xl.put(u"A1", value::of(0));
  xl.put_formula(u"B1", [&evaluations](const excel &x) {
    ++evaluations;
    double v = x.cell(u"A1").num;
    return value::of(std::exp(-v * v));
  });
  // One row, then two: the integral is computed again for each row.
  run(u"fQuad3", {press(quad3_buttons.compute, fields("D1")), press(quad3_buttons.exit)});
  int one_row = evaluations;
  EXPECT_NEAR(xl.cell(u"D1").num, std::sqrt(pi), 1e-9);
  // Clearing D1 and the write log makes the second run's writes and result its own.
  xl.put(u"D1", value());
  xl.forget_writes();
  evaluations = 0;
  run(u"fQuad3", {press(quad3_buttons.compute, fields("D1:E2")), press(quad3_buttons.exit)});
  // Exactly twice as many evaluations: each row is integrated from scratch, with no reuse of the
  // first row's result.
  EXPECT_EQ(evaluations, 2 * one_row);
  EXPECT_NEAR(xl.cell(u"D1").num, std::sqrt(pi), 1e-9);
  EXPECT_EQ(xl.cell(u"D2"), xl.cell(u"D1"));
  // Column 0 (A, the trial values) is excluded. Only D1 and D2 get results; column E of the range
  // is never written.
  EXPECT_EQ(writes_outside_column(0), (std::vector<std::string>{"R1C4", "R2C4"}));
  EXPECT_TRUE(alerts().empty());
  EXPECT_EQ(xl.dialogs()[0].title, u"Quadrature (infinite interval)");
}

TEST_F(Quadrature, AFailingMethodWritesNumError) {
  open("en");
  // 1/x over [0, 1] diverges: bisecting towards 0, _qag uses up its 100 subintervals (info 1);
  // the next row is integrated as usual.
  integrand(xl, [](double x) { return x == 0 ? 0 : 1 / x; });
  xl.put(u"D1", value::of(0));
  xl.put(u"E1", value::of(1));
  xl.put(u"D2", value::of(1));
  xl.put(u"E2", value::of(2));
  // The library reports its info code on stderr; capturing it lets the exact line be compared.
  std::string err = tvtest::capture_stderr([&] {
    run(u"fQuad", {press(quad_buttons.compute, fields("D1:F2")), press(quad_buttons.exit)});
  });
  // The failed row gets #NUM!, and no alert is raised for it.
  EXPECT_EQ(xl.cell(u"F1"), value::of_error(xlerrNum));
  // Integral of 1/x over [1, 2] is ln 2.
  EXPECT_NEAR(xl.cell(u"F2").num, std::log(2.0), 1e-9);
  EXPECT_EQ(err, "** Error number 1 occurred in qag\n");
  EXPECT_TRUE(alerts().empty());
}

TEST_F(Quadrature, AFunctionCellThatTurnsIntoAnErrorStopsTheRun) {
  // e^-|x| down to -10, #DIV/0! below: a row whose range reaches below -10 stops the run with the
  // focus on the function box; rows done before it keep their integrals, its own cell and later
  // rows get nothing. Over the whole line the first row meets the error.
  struct row {
    // Each case lists the cells that hold ends; ends it leaves out stay empty after the clearing
    // loop below.
    const char *command;
    buttons b;
    const char *rng;
    // fQuad rows: [0, 1] gives 1 - e^-1, then [-20, 0] meets the error. fQuad2 with method 1: from
    // 0 gives 1, then from -20 meets it. fQuad3 meets it in its first row, so nothing is done.
    std::vector<std::pair<const char16_t *, double>> ends;
    const char16_t *done;  // the row solved before the error, or null
    double integral;
    const char16_t *stopped, *not_reached;
  } cases[] = {
      {"fQuad",
       quad_buttons,
       "D1:F3",
       {{u"D1", 0}, {u"E1", 1}, {u"D2", -20}, {u"E2", 0}, {u"D3", 0}, {u"E3", 1}},
       u"F1",
       1 - std::exp(-1.0),
       u"F2",
       u"F3"},
      {"fQuad2",
       quad2_buttons,
       "D1:E3",
       {{u"D1", 0}, {u"D2", -20}, {u"D3", 0}},
       u"E1",
       1,
       u"E2",
       u"E3"},
      {"fQuad3", quad3_buttons, "D1:D3", {}, nullptr, 0, u"D1", u"D2"},
  };
  open("en");
  for (const row &c : cases) {
    xl.forget_writes();
    xl.forget_dialogs();
    xl.put(u"A1", value::of(0));
    xl.put_formula(u"B1", [](const excel &x) {
      double v = x.cell(u"A1").num;
      return v < -10 ? value::of_error(xlerrDiv0) : value::of(std::exp(-std::fabs(v)));
    });
    // Clears D1:F3 so ends or outputs of the previous case cannot leak in; E is an end column for
    // fQuad but the output column for fQuad2.
    for (const char16_t *cell : {u"D1", u"D2", u"D3", u"E1", u"E2", u"E3", u"F1", u"F2", u"F3"})
      xl.put(cell, value());
    for (const auto &[cell, x] : c.ends) xl.put(cell, value::of(x));
    // Alerts are counted just before the run so the refusal from this run can be told apart from
    // earlier ones.
    std::size_t before = xl.alerts().size();
    run(from_utf8(c.command), {press(c.b.compute, fields(c.rng)), press(c.b.exit)});
    expect_refused(before, function, c.command);
    EXPECT_EQ(xl.dialogs().size(), 2u) << c.command;
    if (c.done != nullptr) {
      EXPECT_NEAR(xl.cell(c.done).num, c.integral, 1e-9) << c.command;
    }
    EXPECT_EQ(xl.cell(c.stopped), value()) << c.command;
    EXPECT_EQ(xl.cell(c.not_reached), value()) << c.command;
    // Besides the trial values in A1, only the finished row's answer was written.
    EXPECT_EQ(writes_outside_column(0).size(), c.done != nullptr ? 1u : 0u) << c.command;
  }
}

// The fields with one more box typed.
std::vector<std::pair<int, value>> with(std::vector<std::pair<int, value>> typed, int item,
                                        value v) {
  // typed is taken by value, so with() can be nested and leaves the caller's vector alone. When
  // the item is already typed, as with tolerance from fields(), the cases expect a refusal, so the
  // later entry must be the one that counts.
  typed.push_back({item, std::move(v)});
  return typed;
}

// fQuad needs three columns (two ends and the output), fQuad2 two, and fQuad3 one. A tolerance of
// -1e-300 is refused like -1, so any negative value fails, however small.
TEST_F(Quadrature, ComputeRefusesEachBadFieldWithItsItem) {
  struct row {
    const char *shows;
    const char *command;
    buttons b;
    std::vector<std::pair<int, value>> typed;
    int focus;
  } cases[] = {
      {"an empty variable box", "fQuad", quad_buttons, fields("D1:F1", 1, 1e-8, ""), variable},
      {"a function text that is no reference", "fQuad", quad_buttons,
       fields("D1:F1", 1, 1e-8, "A1", "B1:"), function},
      {"an empty range box", "fQuad", quad_buttons, fields(""), range},
      {"a range of two columns", "fQuad", quad_buttons, fields("D1:E3"), range},
      {"a negative tolerance", "fQuad", quad_buttons, fields("D1:F1", 10, -1e-8), tolerance},
      {"an empty tolerance box", "fQuad", quad_buttons, with(fields("D1:F1"), tolerance, text("")),
       tolerance},
      // The weights must be numbers for every method, though Qag does not use them.
      {"an empty first weight box", "fQuad", quad_buttons,
       with(fields("D1:F1", 1), weight1, text("")), weight1},
      {"an empty second weight box", "fQuad", quad_buttons,
       with(with(fields("D1:F1", 1), weight1, value::of(1)), weight2, text("")), weight2},
      {"an empty variable box", "fQuad2", quad2_buttons, fields("D1:E1", 1, 1e-8, ""), variable},
      {"an empty function box", "fQuad2", quad2_buttons, fields("D1:E1", 7, 1e-8, "A1", ""),
       function},
      {"a range of one column", "fQuad2", quad2_buttons, fields("D1:D3"), range},
      {"a negative tolerance", "fQuad2", quad2_buttons, fields("D1:E1", 1, -1), tolerance},
      {"an empty omega box", "fQuad2", quad2_buttons, with(fields("D1:E1", 1), omega, text("")),
       omega},
      {"an empty variable box", "fQuad3", quad3_buttons, fields("D1", 1, 1e-8, ""), variable},
      {"an empty function box", "fQuad3", quad3_buttons, fields("D1", 2, 1e-8, "A1", ""), function},
      {"an empty output box", "fQuad3", quad3_buttons, fields(""), range},
      {"an output text that is no reference", "fQuad3", quad3_buttons, fields("D0"), range},
      {"a negative tolerance", "fQuad3", quad3_buttons, fields("D1", 1, -1e-300), tolerance},
  };
  open("en");
  // A valid Compute here would integrate x over [0, 1] and write. The empty write log at the end
  // shows each refusal came before any trial value was set.
  integrand(xl, [](double x) { return x; });
  xl.put(u"D1", value::of(0));
  xl.put(u"E1", value::of(1));
  for (const row &c : cases) {
    xl.forget_dialogs();
    xl.forget_writes();
    std::size_t before = xl.alerts().size();
    run(from_utf8(c.command), {press(c.b.compute, c.typed), press(c.b.exit)});
    std::string what = std::string(c.command) + ": " + c.shows;
    expect_refused(before, c.focus, what);
    EXPECT_EQ(xl.dialogs().size(), 2u) << what;
    EXPECT_TRUE(xl.writes().empty()) << what;
  }
}

// The first field at fault gets the focus: the reads in item order (a text that is no reference,
// an empty number box) before the checks, and the checks in their order (the list box gives a
// method of the list; one from elsewhere comes through Restore, below).
TEST_F(Quadrature, TheFirstFieldAtFaultHasTheFocus) {
  struct row {
    const char *command;
    buttons b;
    std::vector<std::pair<int, value>> fields;
    // In the fQuad chain, "A1:" is caught first. Emptying it moves the focus to the empty weight
    // boxes, because reads come before checks. Only after both weights are filled does the empty
    // variable come back, then function, the two-column range and the negative tolerance, in that
    // order, until the last step computes.
    std::vector<mend> steps;
    const char16_t *result;
    double integral;
  } cases[] = {
      {"fQuad",
       quad_buttons,
       {{variable, text("A1:")},
        {function, text("")},
        {range, text("D1:E1")},
        {tolerance, value::of(-1)},
        {method, value::of(1)},
        {weight1, text("")},
        {weight2, text("")}},
       {{0, value(), variable},
        {variable, text(""), weight1},
        {weight1, value::of(1), weight2},
        {weight2, value::of(1), variable},
        {variable, text("A1"), function},
        {function, text("B1"), range},
        {range, text("D1:F1"), tolerance},
        {tolerance, value::of(1e-10), 0}},
       u"F1",
       1 - std::exp(-1.0)},
      {"fQuad2",
       quad2_buttons,
       {{variable, text("A1:")},
        {function, text("")},
        {range, text("D1")},
        {tolerance, value::of(-1)},
        {method, value::of(1)},
        {omega, text("")}},
       {{0, value(), variable},
        {variable, text(""), omega},
        {omega, value::of(1), variable},
        {variable, text("A1"), function},
        {function, text("B1"), range},
        {range, text("D1:E1"), tolerance},
        {tolerance, value::of(1e-10), 0}},
       u"E1",
       1},
      {"fQuad3",
       quad3_buttons,
       {{variable, text("A1:")},
        {function, text("")},
        {range, text("")},
        {tolerance, text("")},
        {method, value::of(1)}},
       {{0, value(), variable},
        {variable, text(""), tolerance},
        {tolerance, value::of(-1), variable},
        {variable, text("A1"), function},
        {function, text("B1"), range},
        {range, text("G1"), tolerance},
        {tolerance, value::of(1e-10), 0}},
       u"G1",
       2},
  };
  // The last step's Compute integrates e^-|x|: over [0, 1] it gives 1 - e^-1, from 0 to +inf it
  // gives 1, and over the whole line into G1 it gives 2.
  open("en");
  integrand(xl, [](double x) { return std::exp(-std::fabs(x)); });
  for (const row &c : cases) {
    xl.put(u"D1", value::of(0));
    xl.put(u"E1", value::of(1));
    // For fQuad3, the empty tolerance box is a read, so it is caught right after the variable
    // text. The -1 typed there then waits until the variable, function and range are valid.
    walk_the_checks(from_utf8(c.command), c.b.compute, c.fields, c.steps, c.command);
    EXPECT_NEAR(xl.cell(c.result).num, c.integral, 1e-9) << c.command;
  }
}

// A method number that the list box cannot give comes in through Restore: it is refused at
// Compute with the list's item.
TEST_F(Quadrature, AMethodOutsideTheListIsRefused) {
  struct row {
    const char *command;
    buttons b;
    double bad_method;
  } cases[] = {{"fQuad", quad_buttons, 11},
               {"fQuad", quad_buttons, 0},
               {"fQuad2", quad2_buttons, 8},
               {"fQuad3", quad3_buttons, 3}};
  // The bad numbers lie just outside each list: fQuad lists 10 methods, so 0 and 11; fQuad2 lists
  // 7, so 8; fQuad3 lists 2, so 3. These counts match the entries checked in the dialog-language
  // test.
  open("en");
  integrand(xl, [](double x) { return x; });
  for (const row &c : cases) {
    xl.forget_dialogs();
    // H1:H7 holds, in order, variable, function, range, tolerance, method and the two weights, the
    // layout fQuad's Save writes below.
    xl.put(u"H1", text("A1"));
    xl.put(u"H2", text("B1"));
    xl.put(u"H3", text("D1:F1"));
    xl.put(u"H4", value::of(1e-8));
    xl.put(u"H5", value::of(c.bad_method));
    xl.put(u"H6", value::of(1));
    xl.put(u"H7", value::of(1));
    std::size_t before = xl.alerts().size();
    run(from_utf8(c.command),
        {press(c.b.save_restore), press(sr_restore, {{sr_range, text("H1:H7")}}),
         press(c.b.compute), press(c.b.exit)});
    expect_refused(before, method, c.command);
    // Four showings: the main dialog, the Save/Restore dialog, the main dialog after Restore, and
    // the main dialog after the refused Compute.
    ASSERT_EQ(xl.dialogs().size(), 4u);
    // Restore takes the bad number into the box; only Compute refuses it.
    EXPECT_EQ(xl.dialogs()[2].field(method), value::of(c.bad_method));
  }
}

TEST_F(Quadrature, MethodsTheCoreLibraryLacksEndInDllOrEntryNotFound) {
  struct row {
    const char *command;
    buttons b;
    int m;
    const char *rng;
  } cases[] = {{"fQuad", quad_buttons, 2, "D1:F1"},   {"fQuad", quad_buttons, 3, "D1:F1"},
               {"fQuad", quad_buttons, 4, "D1:F1"},   {"fQuad", quad_buttons, 8, "D1:F1"},
               {"fQuad", quad_buttons, 10, "D1:F1"},  {"fQuad2", quad2_buttons, 3, "D1:E1"},
               {"fQuad2", quad2_buttons, 5, "D1:E1"}, {"fQuad2", quad2_buttons, 6, "D1:E1"},
               {"fQuad3", quad3_buttons, 2, "G1"}};
  open("en");
  integrand(xl, [](double x) { return x; });
  xl.put(u"D1", value::of(0));
  xl.put(u"E1", value::of(1));
  for (const row &c : cases) {
    xl.forget_dialogs();
    xl.forget_writes();
    run(from_utf8(c.command), {press(c.b.compute, fields(c.rng, c.m)), press(c.b.exit)});
    EXPECT_EQ(alerts().back(), "DLL or entry not found") << c.command << " " << c.m;
    ASSERT_EQ(xl.dialogs().size(), 2u);
    EXPECT_EQ(xl.dialogs()[1].focus, 3);
    // Nothing is written, not even a trial value in A1, so the missing entry is found before any
    // evaluation.
    EXPECT_TRUE(xl.writes().empty()) << c.command << " " << c.m;
  }
}

TEST_F(Quadrature, SaveRestoreKeepsTheSevenFieldsOfTheFiniteIntervalDialog) {
  open("ja");
  std::vector<std::pair<int, value>> typed = fields("D1:F3", 9, 1e-6);
  typed.push_back({weight1, value::of(2.5)});
  typed.push_back({weight2, value::of(-0.5)});
  run(u"fQuad", {press(quad_buttons.save_restore, typed),
                 press(sr_save, {{sr_range, text("H1:H7")}}), press(quad_buttons.exit)});
  ASSERT_EQ(xl.dialogs().size(), 3u);
  // Definition rows have the seven DIALOG.BOX columns, so [r*7+5] is the text of item r. Row 4 of
  // the Save/Restore dialog holds the note on the size of range it needs.
  EXPECT_EQ(xl.dialogs()[1].definition.cells[4 * 7 + 5], text("(*) 7行×1列の領域が必要です"));
  EXPECT_EQ(xl.dialogs()[2].focus, quad_buttons.save_restore);
  const value saved[] = {text("A1"),   text("B1"),     text("D1:F3"),  value::of(1e-6),
                         value::of(9), value::of(2.5), value::of(-0.5)};
  for (int i = 0; i < 7; ++i) {
    // Builds H1 to H7 by digit arithmetic, which holds while i stays below 9.
    std::u16string cell = u"H" + std::u16string(1, char16_t(u'1' + i));
    EXPECT_EQ(xl.cell(cell), saved[i]) << i;
  }
  EXPECT_TRUE(alerts().empty());

  // Restored into fresh values after a change of every field.
  xl.put(u"H6", value::of(4));
  xl.forget_dialogs();
  std::vector<std::pair<int, value>> other = fields("X1:Z1", 1, 0.5, "X2", "X3");
  other.push_back({weight1, value::of(0)});
  other.push_back({weight2, value::of(0)});
  // No range is typed for Restore, so it uses the range the earlier Save used, and the restored
  // values replace every field typed in other.
  run(u"fQuad",
      {press(quad_buttons.save_restore, other), press(sr_restore), press(quad_buttons.exit)});
  ASSERT_EQ(xl.dialogs().size(), 3u);
  const dialog_showing &after = xl.dialogs()[2];
  EXPECT_EQ(after.field(variable), text("A1"));
  EXPECT_EQ(after.field(function), text("B1"));
  EXPECT_EQ(after.field(range), text("D1:F3"));
  EXPECT_EQ(after.field(tolerance), value::of(1e-6));
  EXPECT_EQ(after.field(method), value::of(9));
  EXPECT_EQ(after.field(weight1), value::of(4));
  EXPECT_EQ(after.field(weight2), value::of(-0.5));
}

struct dialog_language {
  const char *lang;
  const char *titles[3];
  const char *range_label, *range_label_quad3;
};
const dialog_language dialog_languages[] = {
    {"en",
     {"Quadrature (finite interval)", "Quadrature (semi-infinite interval)",
      "Quadrature (infinite interval)"},
     "Interval and output &range :",
     "Output &range :"},
    {"ja",
     {"数値積分 (有限区間)", "数値積分 (半無限区間)", "数値積分 (無限区間)"},
     "積分区間および出力セル範囲(&R)：",
     "出力セル範囲(&R)："},
};

class QuadratureDialogs : public SolverCommand,
                          public ::testing::WithParamInterface<dialog_language> {};

TEST_P(QuadratureDialogs, TitlesListsAndTheComputeButtonFollowTheLanguage) {
  const dialog_language &L = GetParam();
  struct row {
    const char *command;
    buttons b;
    int rows;
    const char *list;
    int entries;
    const char *last_entry;
  } cases[] = {
      {"fQuad", quad_buttons, 21, "Quad_ListBox1", 10, "Qawo (sin(ωx))"},
      {"fQuad2", quad2_buttons, 18, "Quad2_ListBox1", 7, "Deoint [a, +inf] (sin(ωx))"},
      {"fQuad3", quad3_buttons, 16, "Quad3_ListBox1", 2, "Deiint"},
  };
  open(L.lang);
  // Compute moves from x 374, width 94, to x 360, width 108. It is wider, but its right edge stays
  // at 468 in both languages.
  bool ja = L.lang[0] == 'j';
  for (int k = 0; k < 3; ++k) {
    const row &c = cases[k];
    xl.forget_dialogs();
    // Clearing the call log lets calls_of see only the one SET.NAME this command makes for its
    // list.
    xl.forget_calls();
    run(from_utf8(c.command), {press(c.b.exit)});
    ASSERT_EQ(xl.dialogs().size(), 1u);
    const dialog_showing &d = xl.dialogs()[0];
    EXPECT_EQ(d.title, from_utf8(L.titles[k]));
    EXPECT_EQ(d.definition.rows, c.rows) << c.command;
    // Item 6 is the label of the range box at item 7. fQuad3's label names only the output.
    EXPECT_EQ(d.definition.cells[6 * 7 + 5], text(k == 2 ? L.range_label_quad3 : L.range_label))
        << c.command;
    // The method item's text column names the list that SET.NAME defines; args[1] holds its
    // entries, one per row.
    EXPECT_EQ(d.definition.cells[method * 7 + 5], text(c.list)) << c.command;
    // The Compute button is wider in Japanese.
    EXPECT_EQ(d.definition.cells[c.b.compute * 7 + 1], text(ja ? "360" : "374")) << c.command;
    EXPECT_EQ(d.definition.cells[c.b.compute * 7 + 3], text(ja ? "108" : "94")) << c.command;
    auto names = xl.calls_of(xlfSetName);
    ASSERT_EQ(names.size(), 1u);
    EXPECT_EQ(names[0].args[0], text(c.list));
    ASSERT_EQ(names[0].args[1].rows, c.entries);
    EXPECT_EQ(names[0].args[1].cells.back(), text(c.last_entry));
  }
}

INSTANTIATE_TEST_SUITE_P(Languages, QuadratureDialogs, ::testing::ValuesIn(dialog_languages),
                         [](const auto &info) { return std::string(info.param.lang); });

// ---- Methods of other libraries, through the stand-in core library ----

struct recorded_arg {
  const char *name;
  double value;
};

// A method run over [a, b] = [0, 1] (fQuad) or from a = 0 (fQuad2) with one integrand; what its
// entry must have received, and the integral written back.
struct other_method {
  const char *command;
  int m;
  std::function<double(double)> f;
  double weight1, weight2;  // items 14 and 16 (fQuad), 13 (fQuad2)
  const char *entry;
  std::vector<recorded_arg> args;
  double integral;  // NaN: not checked (a weight the stand-in's rule cannot integrate well)
};

// NaN marks an unchecked integral, tested with isnan below since NaN compares unequal to
// everything.
const double unchecked = std::nan("");

TEST_F(Quadrature, MethodsOfOtherLibrariesGetTheirArgumentsAndArrays) {
  auto x = [](double v) { return v; };
  auto unit = [](double) { return 1.0; };
  auto decay = [](double v) { return std::exp(-v); };
  // Workspace sizes follow from limit 100: Qags lenw 400 = 4 * 100; Qawo leniw 200 = 2 * 100 and
  // lenw 925 = 2 * 200 + 25 * 21; Qawf leniw 250 = 2 * 100 + 50 and lenw 1025 = 2 * 250 + 25 * 21.
  // The first weight becomes c, alpha or omega; methods 5 to 8 map to integr 1 to 4.
  const other_method cases[] = {
      {"fQuad",
       2,
       [](double v) { return 4 / (1 + v * v); },
       1,
       1,
       "_qags",
       {{"a", 0}, {"b", 1}, {"epsabs", 1e-10}, {"epsrel", 1e-10}, {"limit", 100}, {"lenw", 400}},
       pi},
      {"fQuad",
       3,
       [](double v) { return 4 / (1 + v * v); },
       1,
       1,
       "_defint",
       {{"a", 0}, {"b", 1}, {"eps", 1e-10}, {"mode", 0}},
       pi},
      // The principal value of x / (x - 2) over [0, 1]: 1 + 2 ln(1/2).
      {"fQuad",
       4,
       x,
       2,
       1,
       "_qawc",
       {{"c", 2}, {"epsabs", 1e-10}, {"epsrel", 1e-10}, {"limit", 100}, {"lenw", 400}},
       1 - 2 * std::log(2.0)},
      // x (1 - x) over [0, 1]: 1/6.
      {"fQuad",
       5,
       unit,
       1,
       1,
       "_qaws",
       {{"alpha", 1}, {"beta", 1}, {"integr", 1}, {"limit", 100}, {"lenw", 400}},
       1.0 / 6},
      {"fQuad", 6, unit, 0.5, 2, "_qaws", {{"alpha", 0.5}, {"beta", 2}, {"integr", 2}}, unchecked},
      {"fQuad", 7, unit, 0.5, 2, "_qaws", {{"integr", 3}}, unchecked},
      {"fQuad", 8, unit, 0.5, 2, "_qaws", {{"integr", 4}}, unchecked},
      // x cos(pi x) and x sin(pi x) over [0, 1]: -2/pi^2 and 1/pi.
      {"fQuad",
       9,
       x,
       pi,
       1,
       "_qawo",
       {{"omega", pi}, {"integr", 1}, {"limit", 100}, {"maxp1", 21}, {"lenw", 925}, {"leniw", 200}},
       -2 / (pi * pi)},
      {"fQuad", 10, x, pi, 1, "_qawo", {{"integr", 2}, {"lenw", 925}, {"leniw", 200}}, 1 / pi},
      {"fQuad2", 3, decay, 1, 0, "_dehint", {{"a", 0}, {"eps", 1e-10}}, 1},
      // e^-x cos 2x and e^-x sin 2x over [0, +inf): 1/5 and 2/5.
      {"fQuad2",
       4,
       decay,
       2,
       0,
       "_qawf",
       {{"a", 0},
        {"omega", 2},
        {"integr", 1},
        {"epsabs", 1e-10},
        {"limlst", 50},
        {"limit", 100},
        {"maxp1", 21},
        {"lenw", 1025},
        {"leniw", 250}},
       0.2},
      {"fQuad2", 5, decay, 2, 0, "_qawf", {{"integr", 2}, {"lenw", 1025}, {"leniw", 250}}, 0.4},
      {"fQuad2", 6, decay, 2, 0, "_deoint", {{"omega", 2}, {"integr", 0}, {"eps", 1e-10}}, 0.2},
      {"fQuad2", 7, decay, 2, 0, "_deoint", {{"integr", 1}}, 0.4},
  };
  // The add-in is opened against a core library that records each entry call and every integrand
  // evaluation it asks for.
  stand_in_folder core("quadrature");
  open("en", core.addin_path());
  for (const other_method &c : cases) {
    // Cleared per case so calls[0] and of_call(0) belong to this case.
    core.record().clear();
    integrand(xl, c.f);
    bool finite = std::string(c.command) == "fQuad";
    const buttons &b = finite ? quad_buttons : quad2_buttons;
    xl.put(u"D1", value::of(0));
    // For fQuad2, E1 is the output, so it starts empty.
    xl.put(u"E1", finite ? value::of(1) : value());
    xl.put(u"F1", value());
    auto typed = fields(finite ? "D1:F1" : "D1:E1", c.m);
    if (finite) {
      typed.push_back({weight1, value::of(c.weight1)});
      typed.push_back({weight2, value::of(c.weight2)});
    } else {
      // fQuad2 has one extra box, omega, and it takes the case's first weight.
      typed.push_back({omega, value::of(c.weight1)});
    }
    run(from_utf8(c.command), {press(b.compute, typed), press(b.exit)});
    std::string what = std::string(c.command) + " method " + std::to_string(c.m);
    EXPECT_TRUE(alerts().empty()) << what;
    // One row gives exactly one entry call.
    ASSERT_EQ(core.record().calls.size(), 1u) << what;
    const stand_in::call &call = core.record().calls[0];
    EXPECT_EQ(call.entry, c.entry) << what;
    for (const recorded_arg &a : c.args)
      EXPECT_EQ(call.arg(a.name), a.value) << what << " " << a.name;
    value written = xl.cell(finite ? u"F1" : u"E1");
    ASSERT_EQ(written.kind, value::number) << what;
    if (!std::isnan(c.integral)) {
      EXPECT_NEAR(written.num, c.integral, 1e-9) << what;
    }
    // Each value the entry was given is the sheet's f at the point it asked for.
    const auto evaluations = core.record().of_call(0);
    ASSERT_FALSE(evaluations.empty()) << what;
    for (const auto &e : evaluations) {
      ASSERT_TRUE(e.returned) << what;
      // Each value handed back to the entry must equal f at the point it asked for, so the sheet
      // path (write A1, evaluate B1, read it) is checked for every point.
      EXPECT_EQ(e.values, std::vector<double>{c.f(e.x[0])}) << what;
    }
    // A1 is left holding the last point asked for; it is not put back to 0.
    EXPECT_EQ(xl.cell(u"A1"), value::of(evaluations.back().x[0])) << what;
  }
}

TEST_F(Quadrature, TheWholeLineByAMethodOfAnotherLibrary) {
  stand_in_folder core("quadrature3");
  open("en", core.addin_path());
  integrand(xl, [](double v) { return std::exp(-v * v); });
  // Method 2 of fQuad3 reaches _deiint; two output rows make two calls, one per row.
  run(u"fQuad3", {press(quad3_buttons.compute, fields("D1:D2", 2)), press(quad3_buttons.exit)});
  ASSERT_EQ(core.record().calls.size(), 2u);
  for (const auto &call : core.record().calls) {
    EXPECT_EQ(call.entry, "_deiint");
    EXPECT_EQ(call.arg("eps"), 1e-10);
  }
  EXPECT_NEAR(xl.cell(u"D1").num, std::sqrt(pi), 1e-9);
  EXPECT_NEAR(xl.cell(u"D2").num, std::sqrt(pi), 1e-9);
  EXPECT_TRUE(alerts().empty());
}

TEST_F(Quadrature, AMethodThatFailsWritesNumErrorAndTheRunGoesOn) {
  // An integrand that is infinite beyond 5: the stand-in answers info 1 for the row that reaches
  // it; the rows before and after are integrated.
  stand_in_folder core("quadrature-fails");
  open("en", core.addin_path());
  // Every row whose interval reaches past 5 meets HUGE_VAL. [0, 1] gives 1, [0, 10] fails, [2, 4]
  // gives 2.
  integrand(xl, [](double v) { return v > 5 ? HUGE_VAL : 1.0; });
  const double ends[3][2] = {{0, 1}, {0, 10}, {2, 4}};
  for (int i = 0; i < 3; ++i) {
    std::u16string r = from_utf8(std::to_string(i + 1));
    xl.put(u"D" + r, value::of(ends[i][0]));
    xl.put(u"E" + r, value::of(ends[i][1]));
  }
  run(u"fQuad", {press(quad_buttons.compute, fields("D1:F3", 2)), press(quad_buttons.exit)});
  // The failing row still makes its call, and the row after it is computed too.
  EXPECT_EQ(core.record().calls.size(), 3u);
  EXPECT_NEAR(xl.cell(u"F1").num, 1, 1e-12);
  EXPECT_EQ(xl.cell(u"F2"), value::of_error(xlerrNum));
  EXPECT_NEAR(xl.cell(u"F3").num, 2, 1e-12);
  // A failing method is reported as #NUM! in the cell, not as an alert.
  EXPECT_TRUE(alerts().empty());
}

}  // namespace
