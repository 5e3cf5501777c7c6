// fNLEq end to end: the add-in in the stand-in Excel with the core library (Hybrd1) or the
// stand-in core library (Hybrj1, Sos) beside it, sheets whose formulas are closed forms, dialogs
// answered from a script. The fixture checks that nothing Excel handed out is left unreleased.
#include <cmath>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "solver_command_fixture.h"

namespace {

using namespace solvertest;

enum {
  n_box = 3,
  variable = 5,
  function = 7,
  jacobian = 9,
  start = 11,
  output = 13,
  tolerance = 15,
  method = 17,
  compute = 19,
  exit_button = 20,
  save_restore = 21
};
enum { sr_range = 3, sr_restore = 5, sr_save = 6 };

const double sqrt2 = std::sqrt(2.0);

// The variables in A1:A2, the functions in B1:B2, the output into the variable cells.
struct nleq_fields : vector_fields {};

// x^2 + y^2 - 4 and x - y in B1:B2 over A1:A2, the Jacobian in D1:E2; the root (sqrt 2, sqrt 2).
double f_circle(double x, double y) { return x * x + y * y - 4; }
void circle_and_line(excel &xl, double x0, double y0) {
  xl.put(u"A1", value::of(x0));
  xl.put(u"A2", value::of(y0));
  xl.put_formula(u"B1", [](const excel &x) {
    return value::of(f_circle(x.cell(u"A1").num, x.cell(u"A2").num));
  });
  xl.put_formula(u"B2",
                 [](const excel &x) { return value::of(x.cell(u"A1").num - x.cell(u"A2").num); });
  xl.put_formula(u"D1", [](const excel &x) { return value::of(2 * x.cell(u"A1").num); });
  xl.put_formula(u"E1", [](const excel &x) { return value::of(2 * x.cell(u"A2").num); });
  xl.put(u"D2", value::of(1));
  xl.put(u"E2", value::of(-1));
}

using SystemOfEquations = SolverCommand;

TEST_F(SystemOfEquations, SolvesACircleAndALineStartedFromItsOwnCells) {
  open("en");
  circle_and_line(xl, 1, 2);
  EXPECT_EQ(run(u"fNLEq", {press(compute, nleq_fields{}.typed()), press(exit_button)}), 1);
  EXPECT_TRUE(alerts().empty());
  // The output box was empty: the root goes into the variable cells.
  EXPECT_NEAR(xl.cell(u"A1").num, sqrt2, 1e-9);
  EXPECT_NEAR(xl.cell(u"A2").num, sqrt2, 1e-9);
  // Hybrd1 started from the cells' values.
  ASSERT_FALSE(points_written(xl, 0, 2).empty());
  EXPECT_EQ(points_written(xl, 0, 2)[0], (std::vector<double>{1, 2}));
  ASSERT_EQ(xl.dialogs().size(), 2u);
  EXPECT_EQ(xl.dialogs()[0].title, u"System of Nonlinear Equations");
  EXPECT_EQ(xl.dialogs()[1].focus, 3);
}

TEST_F(SystemOfEquations, VectorsRunAlongTheirReferences) {
  open("en");
  // x + y + z = 6, x - y = -1, z^2 = 9 over the first three cells of a row of five; the functions
  // down a column; the start values in a column of their own. The root from (1, 1, 1): (1, 2, 3).
  xl.put(u"D1", value::of(7));
  xl.put(u"E1", value::of(8));
  xl.put_formula(u"G1", [](const excel &x) {
    return value::of(x.cell(u"A1").num + x.cell(u"B1").num + x.cell(u"C1").num - 6);
  });
  xl.put_formula(
      u"G2", [](const excel &x) { return value::of(x.cell(u"A1").num - x.cell(u"B1").num + 1); });
  xl.put_formula(u"G3", [](const excel &x) {
    double z = x.cell(u"C1").num;
    return value::of(z * z - 9);
  });
  for (const char16_t *c : {u"I1", u"I2", u"I3"}) xl.put(c, value::of(1));
  nleq_fields f;
  f.n = value::of(3);
  f.var = "A1:E1";
  f.fn = "G1:G3";
  f.start = "I1:I3";
  run(u"fNLEq", {press(compute, f.typed()), press(exit_button)});
  EXPECT_TRUE(alerts().empty());
  EXPECT_NEAR(xl.cell(u"A1").num, 1, 1e-9);
  EXPECT_NEAR(xl.cell(u"B1").num, 2, 1e-9);
  EXPECT_NEAR(xl.cell(u"C1").num, 3, 1e-9);
  EXPECT_EQ(xl.cell(u"D1"), value::of(7));  // beyond the first three cells: untouched
  EXPECT_EQ(xl.cell(u"E1"), value::of(8));
  for (const auto &w : xl.writes()) EXPECT_LT(w.column, 3) << w.row << "," << w.column;
}

TEST_F(SystemOfEquations, ComputeRefusesEachBadFieldWithItsItem) {
  struct row {
    const char *shows;
    nleq_fields f;
    int focus;
  };
  const row cases[] = {
      {"N = 1", with<nleq_fields>([](auto &f) { f.n = value::of(1); }), n_box},
      {"an empty N box", with<nleq_fields>([](auto &f) { f.n = text(""); }), n_box},
      {"an empty variable box", with<nleq_fields>([](auto &f) { f.var = ""; }), variable},
      {"2 x 2 variable cells for N = 3", with<nleq_fields>([](auto &f) {
         f.n = value::of(3);
         f.var = "A1:B2";
         f.fn = "B1:B3";
       }),
       variable},
      {"one function cell", with<nleq_fields>([](auto &f) { f.fn = "B1"; }), function},
      {"Hybrj1 with an empty Jacobian box", with<nleq_fields>([](auto &f) { f.method = 2; }),
       jacobian},
      {"Hybrj1 with a 2 x 1 Jacobian", with<nleq_fields>([](auto &f) {
         f.method = 2;
         f.extra = "D1:D2";
       }),
       jacobian},
      {"one start cell", with<nleq_fields>([](auto &f) { f.start = "C1"; }), start},
      {"a start text that is no reference", with<nleq_fields>([](auto &f) { f.start = "C1:"; }),
       start},
      {"one output cell", with<nleq_fields>([](auto &f) { f.out = "G1"; }), output},
      {"a negative tolerance", with<nleq_fields>([](auto &f) { f.tol = value::of(-1e-8); }),
       tolerance},
      {"an empty tolerance box", with<nleq_fields>([](auto &f) { f.tol = text(""); }), tolerance},
  };
  open("en");
  circle_and_line(xl, 1, 2);
  for (const row &c : cases)
    expect_compute_stops(u"fNLEq", compute, c.f.typed(), "Invalid input", c.focus, c.shows);
  // Hybrd1 ignores the Jacobian box.
  xl.forget_writes();
  std::size_t before = xl.alerts().size();
  run(u"fNLEq", {press(compute, with<nleq_fields>([](auto &f) {
                                  f.extra = "D1";
                                  f.out = "G1:G2";
                                }).typed()),
                 press(exit_button)});
  EXPECT_EQ(xl.alerts().size(), before);
  EXPECT_NEAR(xl.cell(u"G2").num, sqrt2, 1e-9);
}

TEST_F(SystemOfEquations, AStartCellThatIsNoNumberIsReportedOnItsBox) {
  struct row {
    const char *shows;
    const char *start;
    int focus;
  } cases[] = {
      {"start cells of their own", "C1:C2", start},
      {"the variable cells standing in", "", variable},
  };
  open("en");
  circle_and_line(xl, 1, 2);
  xl.put(u"A2", text("two"));
  xl.put(u"C1", value::of(1));
  xl.put(u"C2", text("two"));
  for (const row &c : cases) {
    xl.forget_dialogs();
    xl.forget_writes();
    nleq_fields f;
    f.start = c.start;
    f.out = "G1:G2";
    run(u"fNLEq", {press(compute, f.typed()), press(exit_button)});
    EXPECT_EQ(alerts().back(), "Invalid value in referenced cell") << c.shows;
    EXPECT_EQ(xl.dialogs()[1].focus, c.focus) << c.shows;
    EXPECT_TRUE(xl.writes().empty()) << c.shows;
  }
}

TEST_F(SystemOfEquations, AFunctionCellThatTurnsIntoAnErrorStopsTheSolve) {
  open("en");
  circle_and_line(xl, 1, 2);
  // x - y shows #DIV/0! from the third recalculation on.
  int runs = 0;
  xl.put_formula(u"B2", [&runs](const excel &x) {
    return ++runs >= 3 ? value::of_error(xlerrDiv0)
                       : value::of(x.cell(u"A1").num - x.cell(u"A2").num);
  });
  nleq_fields f;
  f.out = "G1:G2";
  run(u"fNLEq", {press(compute, f.typed()), press(exit_button)});
  EXPECT_EQ(alerts(), std::vector<std::string>{"Invalid input"});
  ASSERT_EQ(xl.dialogs().size(), 2u);
  EXPECT_EQ(xl.dialogs()[1].focus, function);
  EXPECT_EQ(xl.cell(u"G1"), value());
  EXPECT_EQ(xl.cell(u"G2"), value());
  EXPECT_EQ(writes_outside_column(0), std::vector<std::string>{});  // trial points alone
}

TEST_F(SystemOfEquations, AFailedSolveShowsNumInEveryOutputCell) {
  open("en");
  // x^2 + y^2 + 1 = 0 has no real root.
  circle_and_line(xl, 1, 2);
  xl.put_formula(u"B1", [](const excel &x) {
    double a = x.cell(u"A1").num, b = x.cell(u"A2").num;
    return value::of(a * a + b * b + 1);
  });
  nleq_fields f;
  f.out = "G1:G2";
  std::string err = tvtest::capture_stderr([&] {
    run(u"fNLEq", {press(compute, f.typed()), press(exit_button)});
  });
  EXPECT_EQ(xl.cell(u"G1"), value::of_error(xlerrNum));
  EXPECT_EQ(xl.cell(u"G2"), value::of_error(xlerrNum));
  EXPECT_EQ(err.rfind("** Error number ", 0), 0u) << err;
  EXPECT_NE(err.find(" occurred in hybrd1\n"), std::string::npos) << err;
  EXPECT_TRUE(alerts().empty());
}

// ---- Hybrj1 and Sos, through the stand-in core library ----

TEST_F(SystemOfEquations, Hybrj1WritesEachPointAndReadsTheJacobianCells) {
  stand_in_folder core("hybrj1");
  open("en", core.addin_path());
  circle_and_line(xl, 1, 2);
  nleq_fields f;
  f.method = 2;
  f.extra = "D1:E2";
  f.out = "G1:G2";
  run(u"fNLEq", {press(compute, f.typed()), press(exit_button)});
  EXPECT_TRUE(alerts().empty());
  EXPECT_NEAR(xl.cell(u"G1").num, sqrt2, 1e-12);
  EXPECT_NEAR(xl.cell(u"G2").num, sqrt2, 1e-12);

  const stand_in::record &r = core.record();
  ASSERT_EQ(r.calls.size(), 1u);
  EXPECT_EQ(r.calls[0].entry, "_hybrj1");
  EXPECT_EQ(r.calls[0].arg("n"), 2);
  EXPECT_EQ(r.calls[0].arg("tol"), 1e-10);
  EXPECT_EQ(r.calls[0].arg("lwa"), (3 * 2 + 17) * 2 / 2);
  // Every call writes its point, and reads the values (iflag 1) or the Jacobian by rows of
  // functions and columns of variables (iflag 2, leading dimension n).
  ASSERT_FALSE(r.evaluations.empty());
  EXPECT_EQ(points_written(xl, 0, 2).size(), r.evaluations.size());
  for (const auto &e : r.evaluations) {
    double x = e.x[0], y = e.x[1];
    ASSERT_TRUE(e.returned);
    if (e.tag == 1)
      EXPECT_EQ(e.values, (std::vector<double>{f_circle(x, y), x - y}));
    else
      EXPECT_EQ(e.values, (std::vector<double>{2 * x, 1, 2 * y, -1}));
  }
}

TEST_F(SystemOfEquations, SosWritesEachPointOnceForAllItsFunctions) {
  stand_in_folder core("sos");
  open("en", core.addin_path());
  circle_and_line(xl, 1, 2);
  nleq_fields f;
  f.method = 3;
  f.out = "G1:G2";
  f.tol = value::of(1e-11);
  run(u"fNLEq", {press(compute, f.typed()), press(exit_button)});
  EXPECT_TRUE(alerts().empty());
  EXPECT_NEAR(xl.cell(u"G1").num, sqrt2, 1e-9);
  EXPECT_NEAR(xl.cell(u"G2").num, sqrt2, 1e-9);

  const stand_in::record &r = core.record();
  ASSERT_EQ(r.calls.size(), 1u);
  const stand_in::call &c = r.calls[0];
  EXPECT_EQ(c.entry, "_sos");
  EXPECT_EQ(c.arg("atolx"), 1e-11);
  EXPECT_EQ(c.arg("rtolx"), 1e-11);
  EXPECT_EQ(c.arg("tolf"), 0.0);
  EXPECT_EQ(c.arg("iflg"), 0);
  EXPECT_EQ(c.arg("mxit"), 100);
  EXPECT_EQ(c.arg("lrw"), 7 * 2 + 3 * 2 / 2 + 1);
  EXPECT_EQ(c.arg("liw"), 2);
  // Function k at each point, from the cell k along the function cells; the sheet written once
  // per point, not once per function.
  std::set<std::vector<double>> points;
  for (const auto &e : r.evaluations) {
    points.insert(e.x);
    double v = e.tag == 1 ? f_circle(e.x[0], e.x[1]) : e.x[0] - e.x[1];
    EXPECT_EQ(e.values, std::vector<double>{v}) << e.tag;
  }
  const auto written = points_written(xl, 0, 2);
  EXPECT_EQ(written.size(), r.evaluations.size() / 2);
  EXPECT_EQ(std::set<std::vector<double>>(written.begin(), written.end()), points);
}

TEST_F(SystemOfEquations, SosWritesItsFirstPointWhateverTheCellsHoldAndLeavesRandAlone) {
  // Start values equal to the next numbers of the process's rand() sequence: a cache seeded
  // from rand() would take them for the point already on the sheet and read function cells never
  // calculated (as 0, a root at once).
  stand_in_folder core("sos-first");
  open("en", core.addin_path());
  std::srand(20240611);
  double r1 = std::rand(), r2 = std::rand();
  std::srand(20240611);
  circle_and_line(xl, r1, r2);
  nleq_fields f;
  f.method = 3;
  f.out = "G1:G2";
  run(u"fNLEq", {press(compute, f.typed()), press(exit_button)});
  EXPECT_EQ(std::rand(), int(r1));  // the sequence goes on where the test left it
  EXPECT_TRUE(alerts().empty());
  EXPECT_NEAR(xl.cell(u"G1").num, sqrt2, 1e-8);
  EXPECT_NEAR(xl.cell(u"G2").num, sqrt2, 1e-8);
  ASSERT_FALSE(points_written(xl, 0, 2).empty());
  EXPECT_EQ(points_written(xl, 0, 2)[0], (std::vector<double>{r1, r2}));
  const auto &first = core.record().evaluations.at(0);
  EXPECT_EQ(first.values, std::vector<double>{f_circle(r1, r2)});
}

TEST_F(SystemOfEquations, AJacobianCellThatTurnsIntoAnErrorStopsHybrj1) {
  stand_in_folder core("hybrj1-error");
  open("en", core.addin_path());
  circle_and_line(xl, 1, 2);
  xl.put(u"E2", text("minus one"));
  nleq_fields f;
  f.method = 2;
  f.extra = "D1:E2";
  f.out = "G1:G2";
  run(u"fNLEq", {press(compute, f.typed()), press(exit_button)});
  EXPECT_EQ(alerts(), std::vector<std::string>{"Invalid input"});
  EXPECT_EQ(xl.dialogs().at(1).focus, jacobian);
  EXPECT_EQ(xl.cell(u"G1"), value());
  // The solver was left at its first Jacobian: that evaluation never returned.
  ASSERT_EQ(core.record().evaluations.size(), 2u);
  EXPECT_FALSE(core.record().evaluations[1].returned);
}

// ---- Save/Restore ----

TEST_F(SystemOfEquations, SaveAndRestoreKeepTheEightFields) {
  open("en");
  nleq_fields f;
  f.n = value::of(3);
  f.var = "A1:A3";
  f.fn = "B1:B3";
  f.extra = "D1:F3";
  f.start = "C1:C3";
  f.out = "G1:G3";
  f.tol = value::of(1e-6);
  f.method = 3;
  run(u"fNLEq", {press(save_restore, f.typed()), press(sr_save, {{sr_range, text("K1:K8")}}),
                 press(exit_button)});
  const std::vector<value> saved = {value::of(3),  text("A1:A3"), text("B1:B3"),   text("D1:F3"),
                                    text("C1:C3"), text("G1:G3"), value::of(1e-6), value::of(3)};
  for (int i = 0; i < 8; ++i)
    EXPECT_EQ(xl.cell(xl.active_sheet(), i, 10), saved[std::size_t(i)]) << i;
  EXPECT_EQ(xl.dialogs().at(1).definition.cells[4 * 7 + 5],
            text("* Cell range with 8 rows by 1 column is required"));

  // A method beyond the list restored from the sheet is refused at Compute.
  xl.put(u"K2", text("A1:C1"));
  xl.put(u"K8", value::of(4));
  xl.forget_dialogs();
  run(u"fNLEq", {press(save_restore), press(sr_restore), press(compute), press(exit_button)});
  ASSERT_EQ(xl.dialogs().size(), 4u);
  EXPECT_EQ(xl.dialogs()[2].field(variable), text("A1:C1"));
  EXPECT_EQ(xl.dialogs()[2].field(method), value::of(4));
  EXPECT_EQ(xl.dialogs()[3].focus, method);
  EXPECT_EQ(alerts(), std::vector<std::string>{"Invalid input"});
}

}  // namespace
