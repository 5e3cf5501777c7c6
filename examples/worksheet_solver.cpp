// A worksheet user of the solver add-in: TarvexSolver loaded into the stand-in Excel (hosts/excel),
// a sheet whose cell B1 computes f(x) from the variable cell A1, and the two one-variable commands
// run from the menu with their dialogs filled in as a user would fill them:
//
//   A1  x             B1  =A1^3 - 2*A1 - 5         "General Nonlinear Equation": the zero in [2, 3]
//                     C1  =(A1 - 2)^2 + 1           "Univariate Nonlinear Optimization": the minimum
//   D1:F1  2  3  (root)                             in [0, 5]
//   D3:F3  0  5  (minimiser)
//
// The program is given the folder that holds the add-in and the core library (it defaults to its
// own folder).
#include <cstdio>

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
  for (const auto &a : xl.alerts()) std::printf("alert: %s\n", tv::excel::to_utf8(a.text).c_str());
  return xl.unreleased() == 0 && xl.faults().empty() ? 0 : 1;
}
