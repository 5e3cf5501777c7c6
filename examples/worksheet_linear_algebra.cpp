// A worksheet user of Tarvex: the worksheet add-in loaded into the stand-in Excel (hosts/excel), a
// small sheet filled with a linear system and a table of measurements, and four array formulas:
//
//   A1:B2  4 1      D1:D2  1
//          2 3             2
//   A4:B8  1 0      D4:D8  1
//          1 1             3
//          1 2             2
//          1 3             5
//          1 4             4
//
//   =WDgesv(2, A1:B2, D1:D2)                   the solution, 1/cond, info
//   =WDposv("U", 2, A1:B2, D1:D2)              the same for the symmetric matrix that A1:B2's upper
//                                              triangle gives, 4 1 / 1 3
//   =WDsyev("V", "U", 2, A1:B2)                its eigenvalues down the first column, beside them
//                                              the eigenvectors as columns, then info
//   =WDgels(5, 2, A4:B8, D4:D8, 1, "N", "C")   a straight line through the points (x, y): a, b,
//                                              the residual sum of squares, info, and the
//                                              covariance matrix
//
// The program is given the folder that holds the add-in (it defaults to its own folder).
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "worksheet_example.h"

using tv::excel::value;

namespace {

// A sheet of numbers, addressed by row and column from 0, handing out rectangular ranges as Excel
// hands them to a function registered with the type letter Q.
struct sheet {
  std::vector<std::vector<double>> cells;
  void put(int row, int column, double x) {
    if (int(cells.size()) <= row) cells.resize(std::size_t(row) + 1);
    std::vector<double> &r = cells[std::size_t(row)];
    if (int(r.size()) <= column) r.resize(std::size_t(column) + 1);
    r[std::size_t(column)] = x;
  }
  value range(int row, int column, int rows, int columns) const {
    std::vector<value> v;
    for (int i = row; i < row + rows; ++i)
      for (int j = column; j < column + columns; ++j) v.push_back(value::of(cells[std::size_t(i)][std::size_t(j)]));
    return value::range(rows, columns, v);
  }
};

}  // namespace

int main(int argc, char **argv) {
  tv::excel::excel xl;
  std::unique_ptr<tv::excel::addin> addin = open_worksheet_addin(xl, argc, argv);
  if (addin == nullptr) return 1;

  sheet s;
  const double a[2][2] = {{4, 1}, {2, 3}}, b[2] = {1, 2};
  for (int i = 0; i < 2; ++i) {
    s.put(i, 0, a[i][0]);
    s.put(i, 1, a[i][1]);
    s.put(i, 3, b[i]);
  }
  const double x[5] = {0, 1, 2, 3, 4}, y[5] = {1, 3, 2, 5, 4};
  for (int i = 0; i < 5; ++i) {
    s.put(3 + i, 0, 1);
    s.put(3 + i, 1, x[i]);
    s.put(3 + i, 3, y[i]);
  }

  print("=WDgesv(2, A1:B2, D1:D2)   x1, x2, rcond, info",
        xl.call(u"WDgesv", {value::of(2), s.range(0, 0, 2, 2), s.range(0, 3, 2, 1)}));
  // Only the triangle Uplo names is read: the 2 below the diagonal of A1:B2 is not looked at.
  print("=WDposv(\"U\", 2, A1:B2, D1:D2)   x1, x2 (1/11, 7/11), rcond, info",
        xl.call(u"WDposv", {value::of_text(u"U"), value::of(2), s.range(0, 0, 2, 2),
                            s.range(0, 3, 2, 1)}));
  print("=WDsyev(\"V\", \"U\", 2, A1:B2)   eigenvalues (7 -+ sqrt 5)/2 | eigenvectors; info",
        xl.call(u"WDsyev", {value::of_text(u"V"), value::of_text(u"U"), value::of(2),
                            s.range(0, 0, 2, 2)}));
  print("=WDgels(5, 2, A4:B8, D4:D8, 1, \"N\", \"C\")   a, b, residual, info | covariances",
        xl.call(u"WDgels", {value::of(5), value::of(2), s.range(3, 0, 5, 2), s.range(3, 3, 5, 1),
                            value::of(1), value::of_text(u"N"), value::of_text(u"C")}));
  // A range that holds a text where a number belongs: no value, which Excel shows as #NUM!.
  print("=WDgesv(2, A1:B2, \"abc\")",
        xl.call(u"WDgesv", {value::of(2), s.range(0, 0, 2, 2), value::of_text(u"abc")}));

  addin->auto_close();
  return xl.unreleased() == 0 && xl.faults().empty() ? 0 : 1;
}
