// A worksheet user of Tarvex's functions beyond linear algebra: the worksheet add-in loaded into
// the stand-in Excel (hosts/excel) and a few formulas, each result fed to the next as a sheet would
// chain its cells:
//
//   =WBesj(2, 0)  =WCelli1(0.5)  =WDconst(13)  =WLog1p(-2)      single numbers (a domain error: #VALUE!)
//   A1:A5 the abscissas 0, 1, 2, 3, 4 and B1:B5 the values x^3
//   C1:C5 =WPchse(5, A1:A5, B1:B5)                   the spline's derivatives at the data (3 x^2)
//   =WPchfe(2, {0.5; 4.5}, 5, A1:A5, B1:B5, C1:C5)   values at 0.5 and 4.5, then 1 point outside
//                                                    (the library reports it on standard error)
//   =WPchia(0, 4, 5, A1:A5, B1:B5, C1:C5)            the integral of x^3 over [0, 4]: 64
//   =WRpzero2(3, {1, -6, 11, -6})                    the zeros 1, 2, 3 of z^3 - 6z^2 + 11z - 6
//   =WRfft1f(4, {1, 2, 3, 4})                        mean, cosine and sine of frequency 1, alternating term
//
// The program is given the folder that holds the add-in (it defaults to its own folder).
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "worksheet_example.h"

using tv::excel::value;

namespace {

value column(const std::vector<double> &xs) {
  std::vector<value> cells;
  for (double x : xs) cells.push_back(value::of(x));
  return value::range(int(xs.size()), 1, cells);
}

value row(const std::vector<double> &xs) {
  std::vector<value> cells;
  for (double x : xs) cells.push_back(value::of(x));
  return value::range(1, int(xs.size()), cells);
}

}  // namespace

int main(int argc, char **argv) {
  tv::excel::excel xl;
  std::unique_ptr<tv::excel::addin> addin = open_worksheet_addin(xl, argc, argv);
  if (addin == nullptr) return 1;

  print("=WBesj(2, 0)   J0(2)", xl.call(u"WBesj", {value::of(2), value::of(0)}));
  print("=WCelli1(0.5)   K(0.5)", xl.call(u"WCelli1", {value::of(0.5)}));
  print("=WDconst(13)   pi", xl.call(u"WDconst", {value::of(13)}));
  print("=WLog1p(-2)   outside the domain", xl.call(u"WLog1p", {value::of(-2)}));

  const value x = column({0, 1, 2, 3, 4}), y = column({0, 1, 8, 27, 64});
  value d = xl.call(u"WPchse", {value::of(5), x, y});
  print("=WPchse(5, A1:A5, B1:B5)   derivatives of the spline through x^3", d);
  print("=WPchfe(2, {0.5; 4.5}, 5, A1:A5, B1:B5, C1:C5)   values, then the points outside",
        xl.call(u"WPchfe", {value::of(2), column({0.5, 4.5}), value::of(5), x, y, d}));
  print("=WPchia(0, 4, 5, A1:A5, B1:B5, C1:C5)   the integral over [0, 4]",
        xl.call(u"WPchia", {value::of(0), value::of(4), value::of(5), x, y, d}));
  print("=WRpzero2(3, {1, -6, 11, -6})   real part, imaginary part, bound | info, sweeps",
        xl.call(u"WRpzero2", {value::of(3), row({1, -6, 11, -6})}));
  print("=WRfft1f(4, {1; 2; 3; 4})   mean, cosine, sine, alternating term",
        xl.call(u"WRfft1f", {value::of(4), column({1, 2, 3, 4})}));

  addin->auto_close();
  return xl.unreleased() == 0 && xl.faults().empty() ? 0 : 1;
}
