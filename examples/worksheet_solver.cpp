// A worksheet user of the solver add-in: TarvexSolver loaded into the stand-in Excel (hosts/excel),
// sheets whose formulas are the functions, and the commands run from the menu or their shortcuts
// with their dialogs filled in as a user would fill them:
//
//   A1  x             B1  =A1^3 - 2*A1 - 5         "General Nonlinear Equation": the zero in [2, 3]
//                     C1  =(A1 - 2)^2 + 1           "Univariate Nonlinear Optimization": the minimum
//   D1:F1  2  3  (root)                             in [0, 5]
//   D3:F3  0  5  (minimiser)
//
//   A5  x             B5  =4/(1 + A5^2)            "Quadrature (finite interval)" over [0, 1]: pi
//                     C5  =EXP(-A5)                 "Quadrature (semi-infinite interval)" over
//                     D5  =EXP(-A5^2)               [0, +inf): 1; "Quadrature (infinite
//   F5:H5  0  1  (integral)                         interval)": sqrt(pi)
//   F6:G6  0  (integral)
//   F7  (integral)
//
//   A9  t   B9:C9  y1 y2      B10 =C9  C10 =-B9     "ODE": y1' = y2, y2' = -y1 from (0, 1), so
//   E9:G9   0  0  1  (t0, y1, y2)                   y = (sin t, cos t) at the times E10:E13
//   E10:E13 0.5 1 1.5 2 (t; y written beside)
//
// The program is given the folder that holds the add-in and the core library (it defaults to its
// own folder).
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "worksheet_example.h"

using tv::excel::dialog_step;
using tv::excel::value;

namespace {

dialog_step fill_and_press(const char16_t *function_cell, const char16_t *range, int button) {
  dialog_step s;
  s.typed = {{3, value::of_text(u"A1")}, {5, value::of_text(function_cell)},
             {7, value::of_text(range)}, {9, value::of(1e-10)}};
  s.press = button;
  return s;
}

// A dialog whose boxes are typed in item order, then a button pressed.
dialog_step fill(std::vector<std::pair<int, value>> typed, int button) {
  dialog_step s;
  s.typed = std::move(typed);
  s.press = button;
  return s;
}

dialog_step press(int button) {
  dialog_step s;
  s.press = button;
  return s;
}

}  // namespace

int main(int argc, char **argv) {
  tv::excel::excel xl;
  auto addin = open_worksheet_addin(xl, argc, argv);
  if (!addin) return 1;

  xl.put(u"A1", value::of(0));
  xl.put_formula(u"B1", [](const tv::excel::excel &x) {
    double v = x.cell(u"A1").num;
    return value::of(v * v * v - 2 * v - 5);
  });
  xl.put_formula(u"C1", [](const tv::excel::excel &x) {
    double v = x.cell(u"A1").num;
    return value::of((v - 2) * (v - 2) + 1);
  });
  xl.put(u"D1", value::of(2));
  xl.put(u"E1", value::of(3));
  xl.put(u"D3", value::of(0));
  xl.put(u"E3", value::of(5));

  // Compute (item 10), then Exit (item 11).
  xl.script_dialog({fill_and_press(u"B1", u"D1:F1", 10), press(11)});
  xl.run_command(u"fNLEq1");
  std::printf("x^3 - 2x - 5 = 0 in [2, 3]:   x = %.15g\n", xl.cell(u"F1").num);
  xl.script_dialog({fill_and_press(u"C1", u"D3:F3", 10), press(11)});
  xl.press_shortcut(u'g');
  std::printf("min (x - 2)^2 + 1 on [0, 5]:  x = %.8g\n", xl.cell(u"F3").num);

  // Quadrature: the variable A5 and three integrands.
  xl.put(u"A5", value::of(0));
  xl.put_formula(u"B5", [](const tv::excel::excel &x) {
    double v = x.cell(u"A5").num;
    return value::of(4 / (1 + v * v));
  });
  xl.put_formula(u"C5", [](const tv::excel::excel &x) {
    return value::of(std::exp(-x.cell(u"A5").num));
  });
  xl.put_formula(u"D5", [](const tv::excel::excel &x) {
    double v = x.cell(u"A5").num;
    return value::of(std::exp(-v * v));
  });
  xl.put(u"F5", value::of(0));
  xl.put(u"G5", value::of(1));
  xl.put(u"F6", value::of(0));
  auto quadrature = [](const char16_t *function_cell, const char16_t *range, int method) {
    return std::vector<std::pair<int, value>>{
        {3, value::of_text(u"A5")}, {5, value::of_text(function_cell)},
        {7, value::of_text(range)}, {9, value::of(1e-10)}, {11, value::of(method)}};
  };
  // fQuad: Compute 17, Exit 18; method 1 is Qag.
  xl.script_dialog({fill(quadrature(u"B5", u"F5:H5", 1), 17), press(18)});
  xl.run_command(u"fQuad");
  std::printf("integral of 4/(1 + x^2) over [0, 1]:    %.15g\n", xl.cell(u"H5").num);
  // fQuad2 (Ctrl+2): Compute 14, Exit 15; method 1 is Qagi over [a, +inf).
  xl.script_dialog({fill(quadrature(u"C5", u"F6:G6", 1), 14), press(15)});
  xl.press_shortcut(u'2');
  std::printf("integral of exp(-x) over [0, +inf):     %.15g\n", xl.cell(u"G6").num);
  // fQuad3 (Ctrl+3): Compute 12, Exit 13; method 1 is Qagi over the whole line.
  xl.script_dialog({fill(quadrature(u"D5", u"F7", 1), 12), press(13)});
  xl.press_shortcut(u'3');
  std::printf("integral of exp(-x^2) over the line:    %.15g\n", xl.cell(u"F7").num);

  // ODE: t in A9, y in B9:C9, dy/dt in B10:C10; the table E9:G13.
  xl.put(u"A9", value::of(0));
  xl.put(u"B9", value::of(0));
  xl.put(u"C9", value::of(0));
  xl.put_formula(u"B10", [](const tv::excel::excel &x) { return x.cell(u"C9"); });
  xl.put_formula(u"C10", [](const tv::excel::excel &x) {
    return value::of(-x.cell(u"B9").num);
  });
  xl.put(u"E9", value::of(0));
  xl.put(u"F9", value::of(0));
  xl.put(u"G9", value::of(1));
  for (int k = 1; k <= 4; ++k)
    xl.put(u"E" + tv::excel::from_utf8(std::to_string(9 + k)), value::of(0.5 * k));
  // fODE (Ctrl+i): N 3, t 5, y 7, dy/dt 9, table 11, tolerance 13, method 15 (Derkf);
  // Compute 18, Exit 19.
  xl.script_dialog({fill({{3, value::of(2)}, {5, value::of_text(u"A9")},
                          {7, value::of_text(u"B9:C9")}, {9, value::of_text(u"B10:C10")},
                          {11, value::of_text(u"E9:G13")}, {13, value::of(1e-10)},
                          {15, value::of(1)}},
                         18),
                    press(19)});
  xl.press_shortcut(u'i');
  std::printf("y1' = y2, y2' = -y1 from (0, 1):\n    t        y1 = sin t          y2 = cos t\n");
  for (int k = 1; k <= 4; ++k) {
    std::u16string r = tv::excel::from_utf8(std::to_string(9 + k));
    std::printf("  %4.1f  %18.15f  %18.15f\n", xl.cell(u"E" + r).num, xl.cell(u"F" + r).num,
                xl.cell(u"G" + r).num);
  }

  for (const auto &a : xl.alerts()) std::printf("alert: %s\n", tv::excel::to_utf8(a.text).c_str());
  return xl.unreleased() == 0 && xl.faults().empty() ? 0 : 1;
}
