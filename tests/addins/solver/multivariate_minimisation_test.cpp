// fNLOpt end to end: the add-in in the stand-in Excel with the core library (Optif0) or the
// stand-in core library (Mnf, Mng, Subplex) beside it, sheets whose formulas are closed forms,
// dialogs answered from a script. The fixture checks that nothing Excel handed out is left
// unreleased.
#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "solver_command_fixture.h"

namespace {

using namespace solvertest;

// Item numbers of the fNLOpt dialog; tests use them as keys when typing fields and as the item
// expected to hold the focus after a refusal.
enum {
  n_box = 3,
  variable = 5,
  function = 7,
  derivative = 9,
  start = 11,
  output = 13,
  tolerance = 15,
  method = 17,
  compute = 19,
  exit_button = 20,
  save_restore = 21
};

// The variables in A1:A2, the function in B1, the output into D1:D2.
struct nlopt_fields : vector_fields {
  // Only the function cell and the output range are changed here; every other field keeps the
  // value vector_fields gives it.
  nlopt_fields() {
    fn = "B1";
    out = "D1:D2";
  }
};

// Rosenbrock's function in B1 over A1:A2, started from (-1.2, 1) in C1:C2.
void rosenbrock(excel &xl) {
  // The variable cells start at 0 and the start point sits apart in C1:C2, so the first point
  // written to A1:A2 can only have come from the start range.
  xl.put(u"A1", value::of(0));
  xl.put(u"A2", value::of(0));
  xl.put(u"C1", value::of(-1.2));
  xl.put(u"C2", value::of(1));
  // The formula is evaluated from A1:A2 each time the sheet recalculates; its minimum is 0 at (1,
  // 1), which the first test expects within 5e-5.
  xl.put_formula(u"B1", [](const excel &x) {
    double a = x.cell(u"A1").num, b = x.cell(u"A2").num;
    return value::of(100 * (b - a * a) * (b - a * a) + (1 - a) * (1 - a));
  });
}

// (x - 1)^2 + 2 (y + 2)^2 + x y in B1 and its gradient in E1:E2, over A1:A2 from (0, 0); the
// minimum at (16/7, -18/7).
double quadratic(double x, double y) { return (x - 1) * (x - 1) + 2 * (y + 2) * (y + 2) + x * y; }
// The gradient is (2(x - 1) + y, 4(y + 2) + x); setting it to zero gives 2x + y = 2 and x + 4y =
// -8, so y = 2 - 2x, -7x = -16, x = 16/7 and y = -18/7.
void quadratic_sheet(excel &xl) {
  xl.put(u"A1", value::of(0));
  xl.put(u"A2", value::of(0));
  xl.put_formula(u"B1", [](const excel &x) {
    return value::of(quadratic(x.cell(u"A1").num, x.cell(u"A2").num));
  });
  // E1:E2 are only given to the solver when a test puts them in the derivative box (f.extra), as
  // the Mng cases do.
  xl.put_formula(u"E1", [](const excel &x) {
    return value::of(2 * (x.cell(u"A1").num - 1) + x.cell(u"A2").num);
  });
  xl.put_formula(u"E2", [](const excel &x) {
    return value::of(4 * (x.cell(u"A2").num + 2) + x.cell(u"A1").num);
  });
}

using MultivariateMinimisation = SolverCommand;

TEST_F(MultivariateMinimisation, MinimisesRosenbrockFromTheClassicalStart) {
  open("en");
  rosenbrock(xl);
  nlopt_fields f;
  f.start = "C1:C2";
  f.tol = value::of(-1);  // Optif0 takes no tolerance: a negative one is not refused
  // Compute is pressed with the typed fields, then Exit closes the dialog it shows again.
  EXPECT_EQ(run(u"fNLOpt", {press(compute, f.typed()), press(exit_button)}), 1);
  EXPECT_TRUE(alerts().empty());
  EXPECT_NEAR(xl.cell(u"D1").num, 1, 5e-5);
  EXPECT_NEAR(xl.cell(u"D2").num, 1, 5e-5);
  // Asserted before indexing, so an empty list of points ends the test instead of reading past its
  // end.
  ASSERT_FALSE(points_written(xl, 0, 2).empty());
  EXPECT_EQ(points_written(xl, 0, 2)[0], (std::vector<double>{-1.2, 1}));
  EXPECT_EQ(xl.dialogs().at(0).title, u"Multivariate Nonlinear Optimization");
  // The dialog shown again after Compute puts the focus on item 3, the N box.
  EXPECT_EQ(xl.dialogs().at(1).focus, 3);
}

// B2 holds text, so the solve can only succeed if B1 alone is read; with the output box empty the
// result lands in A1:A2.
TEST_F(MultivariateMinimisation, OnlyTheFirstFunctionCellIsReadAndTheOutputDefaultsToTheVariables) {
  open("en");
  quadratic_sheet(xl);
  xl.put(u"B2", text("not read"));
  nlopt_fields f;
  f.fn = "B1:B2";
  f.out = "";
  run(u"fNLOpt", {press(compute, f.typed()), press(exit_button)});
  EXPECT_TRUE(alerts().empty());
  EXPECT_NEAR(xl.cell(u"A1").num, 16.0 / 7, 1e-5);
  EXPECT_NEAR(xl.cell(u"A2").num, -18.0 / 7, 1e-5);
}

// Each case changes one field of otherwise valid input and names the item that must receive the
// focus when Compute answers "Invalid input".
TEST_F(MultivariateMinimisation, ComputeRefusesEachBadFieldWithItsItem) {
  struct row {
    const char *shows;
    nlopt_fields f;
    int focus;
  };
  // Method 2 is Mnf, 3 is Mng and 4 is Subplex, as the case descriptions state.
  const row cases[] = {
      {"N = 1", with<nlopt_fields>([](auto &f) { f.n = value::of(1); }), n_box},
      {"an empty N box", with<nlopt_fields>([](auto &f) { f.n = text(""); }), n_box},
      {"one variable cell", with<nlopt_fields>([](auto &f) { f.var = "A1"; }), variable},
      {"an empty function box", with<nlopt_fields>([](auto &f) { f.fn = ""; }), function},
      {"Mng with an empty derivative box", with<nlopt_fields>([](auto &f) { f.method = 3; }),
       derivative},
      {"Mng with one derivative cell", with<nlopt_fields>([](auto &f) {
         f.method = 3;
         f.extra = "E1";
       }),
       derivative},
      {"one start cell", with<nlopt_fields>([](auto &f) { f.start = "C1"; }), start},
      {"one output cell", with<nlopt_fields>([](auto &f) { f.out = "D1"; }), output},
      {"Mnf with a negative tolerance", with<nlopt_fields>([](auto &f) {
         f.method = 2;
         f.tol = value::of(-1e-8);
       }),
       tolerance},
      {"Subplex with a negative tolerance", with<nlopt_fields>([](auto &f) {
         f.method = 4;
         f.tol = value::of(-1e-8);
       }),
       tolerance},
      {"an empty tolerance box, even for Optif0",
       with<nlopt_fields>([](auto &f) { f.tol = text(""); }), tolerance},
  };
  // The sheet is set up once; every case is a fresh run of fNLOpt on it.
  open("en");
  quadratic_sheet(xl);
  for (const row &c : cases)
    expect_compute_stops(u"fNLOpt", compute, c.f.typed(), "Invalid input", c.focus, c.shows);
}

// The cell shows #DIV/0! from the fourth recalculation on; f (the function) or g (the second
// derivative) before.
void fails_later(excel &xl, const char16_t *cell) {
  // The lambda is not mutable, so the count lives behind a shared_ptr that the stored formula, and
  // any copy of it, increments.
  auto runs = std::make_shared<int>(0);
  std::u16string c = cell;
  xl.put_formula(cell, [runs, c](const excel &x) {
    // The first three evaluations give numbers; the fourth and every later one gives #DIV/0!.
    if (++*runs >= 4) return value::of_error(xlerrDiv0);
    double a = x.cell(u"A1").num, b = x.cell(u"A2").num;
    // Any cell other than B1 gets the second gradient component, so the helper fits B1 and E2
    // only.
    return value::of(c == u"B1" ? quadratic(a, b) : 4 * (b + 2) + a);
  });
}

TEST_F(MultivariateMinimisation, AFunctionCellThatTurnsIntoAnErrorStopsTheSolve) {
  open("en");
  quadratic_sheet(xl);
  fails_later(xl, u"B1");
  run(u"fNLOpt", {press(compute, nlopt_fields{}.typed()), press(exit_button)});
  EXPECT_EQ(alerts(), std::vector<std::string>{"Invalid input"});
  EXPECT_EQ(xl.dialogs().at(1).focus, function);
  // Writes appear only in column 0, where the variables are; no result reaches the output range.
  EXPECT_EQ(writes_outside_column(0), std::vector<std::string>{});
}

TEST_F(MultivariateMinimisation, AnUnusableCellStopsTheStandInMethodsAtItsBox) {
  struct row {
    const char *shows;
    int method;
    const char16_t *cell;
    int focus;
  } cases[] = {
      {"Mnf, the function cell an error", 2, u"B1", function},
      {"Mng, a derivative cell an error", 3, u"E2", derivative},
      {"Subplex, the function cell an error", 4, u"B1", function},
  };
  stand_in_folder core("nlopt-error");
  open("en", core.addin_path());
  for (const row &c : cases) {
    // Dialogs and writes are cleared per case so at(1) and the write check see this run alone.
    xl.forget_dialogs();
    xl.forget_writes();
    // Reinstalling the formulas before fails_later gives each case a fresh counter, so the error
    // again appears from the fourth evaluation.
    quadratic_sheet(xl);
    fails_later(xl, c.cell);
    // Alerts accumulate over the cases, so the count is compared with its value before this run.
    std::size_t before = xl.alerts().size();
    nlopt_fields f;
    f.method = c.method;
    f.extra = "E1:E2";
    run(u"fNLOpt", {press(compute, f.typed()), press(exit_button)});
    ASSERT_EQ(xl.alerts().size(), before + 1) << c.shows;
    EXPECT_EQ(xl.alerts().back().text, u"Invalid input") << c.shows;
    EXPECT_EQ(xl.dialogs().at(1).focus, c.focus) << c.shows;
    EXPECT_EQ(writes_outside_column(0), std::vector<std::string>{}) << c.shows;
  }
}

// ---- Mnf, Mng and Subplex, through the stand-in core library ----

TEST_F(MultivariateMinimisation, MnfAndMngArePreparedByIvsetAndNameTheirPointsByCount) {
  struct row {
    int method;
    const char *entry;
  } cases[] = {{2, "_mnf"}, {3, "_mng"}};
  stand_in_folder core("mnf");
  open("en", core.addin_path());
  for (const row &c : cases) {
    // The record is cleared so calls and evaluations belong to this method only.
    core.record().clear();
    xl.forget_writes();
    quadratic_sheet(xl);
    nlopt_fields f;
    f.method = c.method;
    f.extra = "E1:E2";
    f.tol = value::of(1e-9);
    run(u"fNLOpt", {press(compute, f.typed()), press(exit_button)});
    EXPECT_TRUE(alerts().empty()) << c.entry;
    EXPECT_NEAR(xl.cell(u"D1").num, 16.0 / 7, 1e-7) << c.entry;
    EXPECT_NEAR(xl.cell(u"D2").num, -18.0 / 7, 1e-7) << c.entry;

    const stand_in::record &r = core.record();
    // Exactly two calls: _ivset to prepare the arrays, then the method's entry.
    ASSERT_EQ(r.calls.size(), 2u) << c.entry;
    EXPECT_EQ(r.calls[0].entry, "_ivset");
    EXPECT_EQ(r.calls[0].arg("kind"), 2);
    // With N = 2: (2 + 17) * 2 / 2 + 77 = 19 + 77 = 96.
    EXPECT_EQ(r.calls[0].arg("lv"), (2 + 17) * 2 / 2 + 77);
    EXPECT_EQ(r.calls[0].arg("liv"), 60);
    const stand_in::call &m = r.calls[1];
    EXPECT_EQ(m.entry, c.entry);
    EXPECT_EQ(m.arg("lv"), (2 + 17) * 2 / 2 + 77);
    EXPECT_EQ(m.arg("liv"), 60);
    EXPECT_EQ(m.arg("uiparm"), 0);
    EXPECT_EQ(m.arg("d_ones"), 2);
    EXPECT_EQ(m.arg("iv0"), 12);    // as _ivset left it
    EXPECT_EQ(m.arg("v32"), 1e-9);  // the tolerance over _ivset's default
    // The sheet is written once per count, the first (0) included, and every value and gradient
    // read is the formulas' at the point of its count.
    std::set<int> counts;
    // Each evaluation carries the count it was made at and the point it was asked for; the values
    // returned must be the formulas' at that point.
    for (const auto &e : r.evaluations) {
      counts.insert(e.tag);
      double x = e.x[0], y = e.x[1];
      if (e.callback == "calcf")
        EXPECT_EQ(e.values, std::vector<double>{quadratic(x, y)}) << c.entry << " " << e.tag;
      else
        EXPECT_EQ(e.values, (std::vector<double>{2 * (x - 1) + y, 4 * (y + 2) + x})) << e.tag;
    }
    // Evaluation starts at count 0, the starting point.
    EXPECT_EQ(r.evaluations.at(0).tag, 0);
    // One point is written per distinct count, however often that count is evaluated.
    EXPECT_EQ(points_written(xl, 0, 2).size(), counts.size()) << c.entry;
    EXPECT_LT(counts.size(), r.evaluations.size()) << c.entry;  // some counts were asked again
  }
}

// Subplex is called once with no preparing call, unlike Mnf and Mng.
TEST_F(MultivariateMinimisation, SubplexGetsItsTwentyEightArguments) {
  stand_in_folder core("subplex");
  open("en", core.addin_path());
  quadratic_sheet(xl);
  nlopt_fields f;
  f.method = 4;
  f.tol = value::of(1e-9);
  run(u"fNLOpt", {press(compute, f.typed()), press(exit_button)});
  EXPECT_TRUE(alerts().empty());
  EXPECT_NEAR(xl.cell(u"D1").num, 16.0 / 7, 1e-7);
  EXPECT_NEAR(xl.cell(u"D2").num, -18.0 / 7, 1e-7);
  ASSERT_EQ(core.record().calls.size(), 1u);
  const stand_in::call &c = core.record().calls[0];
  // With N = 2, lwork = (2 + 4) * 2 + 2 * 2 + 1 = 12 + 4 + 1 = 17.
  const std::pair<const char *, double> expected[] = {
      {"n", 2},      {"tol", 1e-9},  {"maxnfe", 1000}, {"scale", -1},
      {"nsmin", 2},  {"nsmax", 2},   {"irepl", 0},     {"ifxsw", 0},
      {"bonus", 0},  {"nfstop", 0},  {"alpha", 1},     {"beta", 0.5},
      {"gamma", 2},  {"delta", 0.5}, {"psi", 0.25},    {"omega", 0.1},
      {"mode", 0},   {"nfxe", 1},    {"fxscale", 1},   {"lwork", (2 + 4) * 2 + 2 * 2 + 1},
      {"liwork", 4},
  };
  // Each argument is compared by name, and a failure reports which one.
  for (const auto &[name, v] : expected) EXPECT_EQ(c.arg(name), v) << name;
  // Every evaluation writes its point.
  EXPECT_EQ(points_written(xl, 0, 2).size(), core.record().evaluations.size());
}

}  // namespace
