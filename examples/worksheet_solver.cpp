// A worksheet user of the solver add-in: TarvexSolver loaded into the stand-in Excel (hosts/excel),
// sheets whose formulas compute the user's functions from variable cells, and the commands run
// from the menu or their shortcuts with their dialogs filled in as a user would fill them:
//
//   General Nonlinear Equation        A1 x,  B1 =A1^3 - 2*A1 - 5,  D1:F1  2  3  (root)
//   Univariate Nonlinear Optimization A1 x,  C1 =(A1 - 2)^2 + 1,   D3:F3  0  5  (minimiser)
//   System of Nonlinear Equations     H1:H2 x, y from (1, 2);  I1 =H1^2 + H2^2 - 4,  I2 =H1 - H2
//   Multivariate Nonlinear Optimization
//                                     K1:K2 x, y from (-1.2, 1);  L1 =100*(K2 - K1^2)^2 + (1 - K1)^2
//   Nonlinear Least Squares           N1:N2 a, b from (1, 0);  t in P1:P5, y in Q1:Q5,
//                                     R1:R5 =N1*EXP(N2*P1) - Q1 ...  (y = 2 e^(-t/2) exactly)
//   Quadrature (three commands)       A10 x,  B10 =4/(1 + A10^2) over [0, 1] in F10:H10,
//                                     C10 =EXP(-A10) over [0, +inf) in F11:G11,
//                                     D10 =EXP(-A10^2) over the whole line into F12
//   ODE                               A14 t, B14:C14 y1, y2;  B15 =C14,  C15 =-B14;  the table
//                                     E14:G18: t0 = 0, y0 = (0, 1), then t = 0.5, 1, 1.5, 2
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
using tv::excel::excel;
using tv::excel::value;

namespace {

dialog_step press(int button, std::vector<std::pair<int, value>> typed = {}) {
  dialog_step s;
  s.typed = std::move(typed);
  s.press = button;
  return s;
}

value text(const char16_t *s) { return value::of_text(s); }

double num(const excel &x, const char16_t *a1) { return x.cell(a1).num; }

}  // namespace

int main(int argc, char **argv) {
  excel xl;
  auto addin = open_worksheet_addin(xl, argc, argv);
  if (!addin) return 1;

  // One variable: a zero and a minimum, one row each. Compute is item 10, Exit item 11.
  xl.put(u"A1", value::of(0));
  xl.put_formula(u"B1", [](const excel &x) {
    double v = num(x, u"A1");
    return value::of(v * v * v - 2 * v - 5);
  });
  xl.put_formula(u"C1", [](const excel &x) {
    double v = num(x, u"A1");
    return value::of((v - 2) * (v - 2) + 1);
  });
  xl.put(u"D1", value::of(2));
  xl.put(u"E1", value::of(3));
  xl.put(u"D3", value::of(0));
  xl.put(u"E3", value::of(5));
  auto one_variable = [](const char16_t *function_cell, const char16_t *range) {
    return press(10, {{3, text(u"A1")}, {5, text(function_cell)}, {7, text(range)},
                      {9, value::of(1e-10)}});
  };
  xl.script_dialog({one_variable(u"B1", u"D1:F1"), press(11)});
  xl.run_command(u"fNLEq1");
  std::printf("x^3 - 2x - 5 = 0 in [2, 3]:        x = %.15g\n", num(xl, u"F1"));
  xl.script_dialog({one_variable(u"C1", u"D3:F3"), press(11)});
  xl.press_shortcut(u'g');
  std::printf("min (x - 2)^2 + 1 on [0, 5]:       x = %.8g\n", num(xl, u"F3"));

  // A system: x^2 + y^2 = 4, x = y, started from the variable cells' own values; the output box
  // left empty, so the root replaces them. Compute is item 19, Exit item 20; Hybrd1 is method 1.
  xl.put(u"H1", value::of(1));
  xl.put(u"H2", value::of(2));
  xl.put_formula(u"I1", [](const excel &x) {
    return value::of(num(x, u"H1") * num(x, u"H1") + num(x, u"H2") * num(x, u"H2") - 4);
  });
  xl.put_formula(u"I2", [](const excel &x) { return value::of(num(x, u"H1") - num(x, u"H2")); });
  xl.script_dialog({press(19, {{3, value::of(2)}, {5, text(u"H1:H2")}, {7, text(u"I1:I2")},
                               {15, value::of(1e-10)}, {17, value::of(1)}}),
                    press(20)});
  xl.press_shortcut(u'n');
  std::printf("x^2 + y^2 = 4, x = y:              (%.15g, %.15g)\n", num(xl, u"H1"), num(xl, u"H2"));

  // Rosenbrock's function from (-1.2, 1), by Optif0 (method 1) into M1:M2.
  xl.put(u"K1", value::of(-1.2));
  xl.put(u"K2", value::of(1));
  xl.put_formula(u"L1", [](const excel &x) {
    double a = num(x, u"K1"), b = num(x, u"K2");
    return value::of(100 * (b - a * a) * (b - a * a) + (1 - a) * (1 - a));
  });
  xl.script_dialog({press(19, {{3, value::of(2)}, {5, text(u"K1:K2")}, {7, text(u"L1")},
                               {13, text(u"M1:M2")}, {17, value::of(1)}}),
                    press(20)});
  xl.run_command(u"fNLOpt");
  std::printf("min Rosenbrock from (-1.2, 1):     (%.6f, %.6f)\n", num(xl, u"M1"), num(xl, u"M2"));

  // y = a e^(b t) fitted to five exact points of 2 e^(-t/2), by Lmdif1 (method 1) into O1:O2.
  // Compute is item 21, Exit item 22.
  xl.put(u"N1", value::of(1));
  xl.put(u"N2", value::of(0));
  for (int i = 0; i < 5; ++i) {
    std::u16string row(1, char16_t(u'1' + i));
    xl.put(u"P" + row, value::of(i));
    xl.put(u"Q" + row, value::of(2 * std::exp(-0.5 * i)));
    xl.put_formula(u"R" + row, [row](const excel &x) {
      return value::of(num(x, u"N1") * std::exp(num(x, u"N2") * x.cell(u"P" + row).num) -
                       x.cell(u"Q" + row).num);
    });
  }
  xl.script_dialog({press(21, {{3, value::of(5)}, {5, value::of(2)}, {7, text(u"N1:N2")},
                               {9, text(u"R1:R5")}, {15, text(u"O1:O2")}, {19, value::of(1)}}),
                    press(22)});
  xl.press_shortcut(u'k');
  std::printf("y = a e^(b t) through 2 e^(-t/2): a = %.12g, b = %.12g\n", num(xl, u"O1"),
              num(xl, u"O2"));

  // Quadrature: one variable cell and three integrands, each integrated by Qag or Qagi (method 1).
  xl.put(u"A10", value::of(0));
  xl.put_formula(u"B10", [](const excel &x) {
    double v = num(x, u"A10");
    return value::of(4 / (1 + v * v));
  });
  xl.put_formula(u"C10", [](const excel &x) { return value::of(std::exp(-num(x, u"A10"))); });
  xl.put_formula(u"D10", [](const excel &x) {
    double v = num(x, u"A10");
    return value::of(std::exp(-v * v));
  });
  xl.put(u"F10", value::of(0));
  xl.put(u"G10", value::of(1));
  xl.put(u"F11", value::of(0));
  auto quadrature = [](int compute, const char16_t *function_cell, const char16_t *range) {
    return press(compute, {{3, text(u"A10")}, {5, text(function_cell)}, {7, text(range)},
                           {9, value::of(1e-10)}, {11, value::of(1)}});
  };
  // fQuad: Compute 17, Exit 18; fQuad2 (Ctrl+2): 14, 15; fQuad3 (Ctrl+3): 12, 13.
  xl.script_dialog({quadrature(17, u"B10", u"F10:H10"), press(18)});
  xl.run_command(u"fQuad");
  std::printf("integral of 4/(1 + x^2) on [0, 1]:   %.15g\n", num(xl, u"H10"));
  xl.script_dialog({quadrature(14, u"C10", u"F11:G11"), press(15)});
  xl.press_shortcut(u'2');
  std::printf("integral of e^-x on [0, +inf):       %.15g\n", num(xl, u"G11"));
  xl.script_dialog({quadrature(12, u"D10", u"F12"), press(13)});
  xl.press_shortcut(u'3');
  std::printf("integral of e^-x^2 on the line:      %.15g\n", num(xl, u"F12"));

  // The oscillator y1' = y2, y2' = -y1 from (0, 1), by Derkf (method 1): y = (sin t, cos t).
  // N is item 3, t 5, y 7, dy/dt 9, the table 11, tolerance 13, method 15; Compute 18, Exit 19.
  xl.put(u"A14", value::of(0));
  xl.put(u"B14", value::of(0));
  xl.put(u"C14", value::of(0));
  xl.put_formula(u"B15", [](const excel &x) { return x.cell(u"C14"); });
  xl.put_formula(u"C15", [](const excel &x) { return value::of(-num(x, u"B14")); });
  xl.put(u"E14", value::of(0));
  xl.put(u"F14", value::of(0));
  xl.put(u"G14", value::of(1));
  for (int k = 1; k <= 4; ++k) {
    std::u16string row = u"1" + std::u16string(1, char16_t(u'4' + k));
    xl.put(u"E" + row, value::of(0.5 * k));
  }
  xl.script_dialog({press(18, {{3, value::of(2)}, {5, text(u"A14")}, {7, text(u"B14:C14")},
                               {9, text(u"B15:C15")}, {11, text(u"E14:G18")},
                               {13, value::of(1e-10)}, {15, value::of(1)}}),
                    press(19)});
  xl.press_shortcut(u'i');
  std::printf("y1' = y2, y2' = -y1 from (0, 1):\n    t   y1 = sin t          y2 = cos t\n");
  for (int k = 1; k <= 4; ++k) {
    std::u16string row = u"1" + std::u16string(1, char16_t(u'4' + k));
    std::printf("  %4.1f  %18.15f  %18.15f\n", num(xl, (u"E" + row).c_str()),
                num(xl, (u"F" + row).c_str()), num(xl, (u"G" + row).c_str()));
  }

  for (const auto &a : xl.alerts()) std::printf("alert: %s\n", tv::excel::to_utf8(a.text).c_str());
  return xl.unreleased() == 0 && xl.faults().empty() ? 0 : 1;
}
