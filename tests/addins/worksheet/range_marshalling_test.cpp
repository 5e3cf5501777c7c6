// Ranges into column-major arrays (the block read, one triangle, a vector in a column or a row),
// the read error codes, and result arrays held in the result pool until xlAutoFree12.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "range_marshalling.h"
#include "result_pool.h"
#include "work_pool.h"
#include "xlcall.h"

// The add-in's exports are called directly, with no host in between, so the pools can be watched
// around a single call.
extern "C" void TV_STDCALL xlAutoFree12(LPXLOPER12 p);
extern "C" LPXLOPER12 TV_STDCALL WDgesv(int N, LPXLOPER12 A, LPXLOPER12 B, int Nrhs);

namespace {

using namespace tv::worksheet;

// A length-counted XLOPER12 string: the first element holds the number of characters that follow.
XCHAR some_text[] = {3, u'a', u'b', u'c'};

XLOPER12 num(double x) {
  XLOPER12 c{};
  c.xltype = xltypeNum;
  c.val.num = x;
  return c;
}
// Builds a bare cell of the given type. Only texts and errors get a payload; every other type
// keeps the zeroes of c{}.
XLOPER12 of_type(std::uint32_t type) {
  XLOPER12 c{};
  c.xltype = type;
  if (type == xltypeStr) c.val.str = some_text;
  if (type == xltypeErr) c.val.err = xlerrNA;
  return c;
}
// One cell of each kind that is not a number, shared by the tables below.
const XLOPER12 nil = of_type(xltypeNil), text = of_type(xltypeStr), error = of_type(xltypeErr),
               boolean = of_type(xltypeBool), missing = of_type(xltypeMissing),
               integer = of_type(xltypeInt);

// A range's values as Excel passes them: rows x columns cells, row by row.
struct range {
  // multi points into this object's own cells, so the range must stay where it is while multi is
  // used; a copy would still point at the original vector.
  std::vector<XLOPER12> cells;
  XLOPER12 multi{};
  range(int rows, int columns, std::vector<XLOPER12> c) : cells(std::move(c)) {
    multi.xltype = xltypeMulti;
    multi.val.array.lparray = cells.data();
    multi.val.array.rows = rows;
    multi.val.array.columns = columns;
  }
};

// Cells numbered 10 * (row + 1) + (column + 1): 11 12 13 / 21 22 23 / ...
range numbered(int rows, int columns) {
  std::vector<XLOPER12> c;
  for (int i = 0; i < rows; ++i)
    for (int j = 0; j < columns; ++j) c.push_back(num(10 * (i + 1) + (j + 1)));
  return range(rows, columns, c);
}

// Every output buffer starts filled with this value, so an entry still holding it shows the reader
// never wrote there.
constexpr double untouched = -777;

// The codes seen are: 1 for an argument that is neither a range, a number nor an empty cell; 2 for
// a range with too few rows or columns; 3 for a cell that is not a number or empty; 4 for a single
// number asked to fill more than 1 x 1; 5 for an empty cell asked to do the same.
TEST(RangeMarshalling, GetMatrixReadsTheTopLeftBlockOrFailsWithItsCode) {
  range r34 = numbered(3, 4);
  range r22_gap(2, 2, {num(1), nil, num(3), num(4)});
  range r22_text(2, 2, {num(1), num(2), text, num(4)});
  range r22_error(2, 2, {num(1), num(2), num(3), error});
  range r22_bool(2, 2, {num(1), boolean, num(3), num(4)});
  range r22_text_outside(2, 3, {num(1), num(2), text, num(3), num(4), error});
  range r12 = numbered(1, 2), r21 = numbered(2, 1);
  XLOPER12 seven = num(7);
  struct row {
    const char *shows;
    int m, n, ld;
    const XLOPER12 *arg;
    int err;
    std::vector<double> a;  // column-major, ld rows per column; `untouched` where nothing is written
  } rows[] = {
      {"a 3 x 4 range for 2 x 2: the top-left block", 2, 2, 2, &r34.multi, 0, {11, 21, 12, 22}},
      {"a leading dimension beyond the block leaves its rows alone", 2, 2, 3, &r34.multi, 0,
       {11, 21, untouched, 12, 22, untouched}},
      {"the whole range", 3, 4, 3, &r34.multi, 0, {11, 21, 31, 12, 22, 32, 13, 23, 33, 14, 24, 34}},
      {"an empty cell reads as 0", 2, 2, 2, &r22_gap.multi, 0, {1, 3, 0, 4}},
      {"a text cell: code 3", 2, 2, 2, &r22_text.multi, 3, {1, 0, 2, untouched}},
      {"an error cell: code 3", 2, 2, 2, &r22_error.multi, 3, {1, 3, 2, 0}},
      {"a Boolean cell: code 3", 2, 2, 2, &r22_bool.multi, 3, {1, untouched, 0, untouched}},
      {"cells outside the block are not read", 2, 2, 2, &r22_text_outside.multi, 0, {1, 3, 2, 4}},
      {"too few rows: code 2, nothing read", 2, 2, 2, &r12.multi, 2,
       {untouched, untouched, untouched, untouched}},
      {"too few columns: code 2, nothing read", 2, 2, 2, &r21.multi, 2,
       {untouched, untouched, untouched, untouched}},
      {"a number for 1 x 1", 1, 1, 1, &seven, 0, {7}},
      {"a number for 2 x 1: code 4", 2, 1, 2, &seven, 4, {untouched, untouched}},
      {"a number for 1 x 2: code 4", 1, 2, 1, &seven, 4, {untouched, untouched}},
      {"an empty cell for 1 x 1 reads 0", 1, 1, 1, &nil, 0, {0}},
      {"an empty cell for 1 x 2: code 5", 1, 2, 1, &nil, 5, {untouched, untouched}},
      {"a text: code 1", 1, 1, 1, &text, 1, {untouched}},
      {"an error: code 1", 1, 1, 1, &error, 1, {untouched}},
      {"a Boolean: code 1", 1, 1, 1, &boolean, 1, {untouched}},
      {"an omitted argument: code 1", 1, 1, 1, &missing, 1, {untouched}},
      {"an int: code 1", 1, 1, 1, &integer, 1, {untouched}},
  };
  // Cells are read row by row but stored column-major, and reading stops at the first bad cell,
  // which is stored as 0. With {1, 2, text, 4}, 1 goes to a[0] and 2 to a[2]. The text at (1, 0)
  // writes 0 to a[1], and a[3] is never reached.
  for (const row &r : rows) {
    std::vector<double> a(r.a.size(), untouched);
    int err = -1;
    get_matrix(r.m, r.n, r.arg, r.ld, a.data(), &err);
    EXPECT_EQ(err, r.err) << r.shows;
    EXPECT_EQ(a, r.a) << r.shows;
  }
}

// Only the chosen triangle and the diagonal are written; the rest stays untouched. U or u takes
// the upper triangle; any other letter, 0 included, takes the lower.
TEST(RangeMarshalling, GetSymMatrixReadsOneTriangleWithItsDiagonal) {
  // The triangle not asked for may hold anything, a text or an error included.
  range upper_only(3, 3, {num(1), num(2), num(3), text, num(5), num(6), error, nil, num(9)});
  range lower_only(3, 3, {num(1), text, error, num(4), num(5), nil, num(7), num(8), num(9)});
  range full = numbered(3, 3), small = numbered(2, 3);
  const double u = untouched;
  struct row {
    const char *shows;
    char uplo;
    const XLOPER12 *arg;
    int err;
    std::vector<double> a;
  } rows[] = {
      {"U: the upper triangle", 'U', &upper_only.multi, 0, {1, u, u, 2, 5, u, 3, 6, 9}},
      {"u: the upper triangle", 'u', &upper_only.multi, 0, {1, u, u, 2, 5, u, 3, 6, 9}},
      {"L: the lower triangle", 'L', &lower_only.multi, 0, {1, 4, 7, u, 5, 8, u, u, 9}},
      {"x: the lower triangle", 'x', &lower_only.multi, 0, {1, 4, 7, u, 5, 8, u, u, 9}},
      {"no letter: the lower triangle", 0, &full.multi, 0, {11, 21, 31, u, 22, 32, u, u, 33}},
      {"U over a text in the upper triangle: code 3", 'U', &lower_only.multi, 3,
       {1, u, u, 0, u, u, u, u, u}},
      {"a range too small: code 2", 'U', &small.multi, 2, {u, u, u, u, u, u, u, u, u}},
  };
  // Reading runs row by row here too. U over lower_only stores 1 at a[0], then meets the text at
  // (0, 1), writes 0 at a[3] and stops.
  for (const row &r : rows) {
    std::vector<double> a(9, untouched);
    int err = -1;
    get_sym_matrix(r.uplo, 3, 3, r.arg, 3, a.data(), &err);
    EXPECT_EQ(err, r.err) << r.shows;
    EXPECT_EQ(a, r.a) << r.shows;
  }
}

// A range tall enough is read down its first column; only when it is too short that way is its
// first row read. Code 2 comes only when neither direction holds n cells.
TEST(RangeMarshalling, GetVectorReadsAColumnOrElseARow) {
  range row5 = numbered(1, 5), block5 = numbered(5, 5), column3 = numbered(3, 1),
        column2 = numbered(2, 1), row2 = numbered(1, 2), block2 = numbered(2, 2),
        row3_text(1, 3, {num(1), text, num(3)});
  XLOPER12 four = num(4);
  const double u = untouched;
  struct row {
    const char *shows;
    int n;
    const XLOPER12 *arg;
    int err;
    std::vector<double> v;
  } rows[] = {
      {"3 from a 1 x 5 row: along the row", 3, &row5.multi, 0, {11, 12, 13}},
      {"3 from a 5 x 5 block: down the first column", 3, &block5.multi, 0, {11, 21, 31}},
      {"3 from a 3 x 1 column", 3, &column3.multi, 0, {11, 21, 31}},
      {"3 from a 2 x 1 column: too short, code 2", 3, &column2.multi, 2, {u, u, u}},
      {"3 from a 1 x 2 row: too short, code 2", 3, &row2.multi, 2, {u, u, u}},
      {"3 from a 2 x 2 block: too short both ways, code 2", 3, &block2.multi, 2, {u, u, u}},
      {"a text in the row: code 3", 3, &row3_text.multi, 3, {1, 0, u}},
      {"1 from a number", 1, &four, 0, {4}},
      {"2 from a number: code 4", 2, &four, 4, {u, u}},
      {"2 from an empty cell: code 5", 2, &nil, 5, {u, u}},
      {"a text: code 1", 2, &text, 1, {u, u}},
  };
  for (const row &r : rows) {
    std::vector<double> v(r.v.size(), untouched);
    int err = -1;
    get_vector(r.arg, r.n, v.data(), &err);
    EXPECT_EQ(err, r.err) << r.shows;
    EXPECT_EQ(v, r.v) << r.shows;
  }
}

// A cell that is not a number or empty gives code 3 here, with 0 returned. A single such argument
// given to get_matrix answers 1 instead.
TEST(RangeMarshalling, XloperToDoubleTakesNumbersAndEmptyCells) {
  struct row {
    const char *shows;
    XLOPER12 cell;
    double x;
    int err;
  } rows[] = {
      {"a number", num(-2.5), -2.5, 0}, {"an empty cell", nil, 0, 0},
      {"a text", text, 0, 3},          {"an error", error, 0, 3},
      {"a Boolean", boolean, 0, 3},    {"an int", integer, 0, 3},
      {"an omitted argument", missing, 0, 3},
  };
  for (const row &r : rows) {
    int err = -1;
    EXPECT_EQ(xloper_to_double(&r.cell, &err), r.x) << r.shows;
    EXPECT_EQ(err, r.err) << r.shows;
  }
}

TEST(ResultArrays, AreZeroedCellsInTheResultPoolUntilXlAutoFree12) {
  // -1 means the result pool holds no array; the test needs no earlier array still held.
  ASSERT_EQ(the_result_pool().count, -1);
  XLOPER12 r{};
  // The array and its descriptor are filled in together. r is marked xltypeMulti with
  // xlbitDLLFree, which is 16448, so Excel hands it back to xlAutoFree12.
  XLOPER12 *cells = new_result_array(4, 3, &r);
  ASSERT_NE(cells, nullptr);
  EXPECT_EQ(r.xltype, std::uint32_t(xltypeMulti | xlbitDLLFree));
  EXPECT_EQ(r.xltype, 16448u);
  EXPECT_EQ(r.val.array.lparray, cells);
  EXPECT_EQ(r.val.array.rows, 4);
  EXPECT_EQ(r.val.array.columns, 3);
  // Every cell starts as the number 0, so a function that writes only part of its result shows 0
  // in the rest.
  for (int k = 0; k < 12; ++k) {
    EXPECT_EQ(cells[k].xltype, std::uint32_t(xltypeNum)) << k;
    EXPECT_EQ(cells[k].val.num, 0.0) << k;
  }
  // The count is 0 while this one array is held and goes back to -1 once xlAutoFree12 releases it.
  EXPECT_EQ(the_result_pool().count, 0);
  xlAutoFree12(&r);
  EXPECT_EQ(the_result_pool().count, -1);

  // A size the pool cannot give is refused before it is asked.
  XLOPER12 big{};
  // 65536 * 65536 = 2^32 cells overflow an int, and zero rows make no array; neither refusal takes
  // a place in the pool.
  EXPECT_EQ(new_result_array(65536, 65536, &big), nullptr);
  EXPECT_EQ(new_result_array(0, 1, &big), nullptr);
  EXPECT_EQ(the_result_pool().count, -1);
}

TEST(ResultArrays, AWorksheetFunctionsArrayStaysUntilExcelHandsItBack) {
  range a(2, 2, {num(4), num(1), num(2), num(3)});
  range b(2, 1, {num(1), num(2)});
  // Called as Excel would call it, with N = 2 and Nrhs = 1 for the same A and B as the WDgesv
  // cases.
  LPXLOPER12 p = WDgesv(2, &a.multi, &b.multi, 1);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(tv::addin::the_work_pool().count, -1);  // released by the call
  EXPECT_EQ(the_result_pool().count, 0);            // held for Excel
  // The returned array carries xlbitDLLFree, so it stays held until xlAutoFree12 is called on it.
  EXPECT_EQ(p->xltype, 16448u);
  xlAutoFree12(p);
  EXPECT_EQ(the_result_pool().count, -1);
}

}  // namespace
