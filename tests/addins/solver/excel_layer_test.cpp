// The solver add-in's Excel layer through the stand-in Excel: the conversions and their codes,
// counted strings, references from text, narrowing and restoring, coercion of blocks holding
// empty, text and error cells, writes, recalculation, alerts and the five messages in both
// languages. Every test ends with nothing handed out by Excel left unreleased.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "capture.h"
#include "excel.h"
#include "excel_layer.h"
#include "work_pool.h"

namespace {

using namespace tv::solver;
using tv::excel::excel;
using tv::excel::from_utf8;
using tv::excel::value;

// A counted text owned by the test.
struct counted {
  // The units hold the count at index 0, the text after it and a closing 0, so "abc" becomes the
  // five units {3, 'a', 'b', 'c', 0}.
  std::vector<XCHAR> units;
  explicit counted(const std::u16string &s) : units(s.size() + 2, 0) {
    units[0] = XCHAR(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) units[i + 1] = s[i];
  }
  // The record points into units without copying them (the record-maker test checks this), so the
  // counted text must outlive every record made from it.
  XLOPER12 record() {
    XLOPER12 v;
    make_str_oper(units.data(), &v);
    return v;
  }
};

XLOPER12 num(double x) {
  XLOPER12 v;
  make_num_oper(x, &v);
  return v;
}
XLOPER12 integer(int i) {
  XLOPER12 v;
  make_int_oper(i, &v);
  return v;
}
XLOPER12 of_kind(std::uint32_t kind) {
  // Value-initialising zeroes val, so only the kind is set and every other field reads as zero.
  XLOPER12 v{};
  v.xltype = kind;
  return v;
}
XLOPER12 boolean(bool b) {
  XLOPER12 v = of_kind(xltypeBool);
  v.val.xbool = b;
  return v;
}
XLOPER12 error(int code) {
  XLOPER12 v;
  make_err_oper(code, &v);
  return v;
}

// Reads the count from unit 0 and takes that many units after it; it needs a counted text, not a
// zero-terminated one.
std::u16string text_of(const XCHAR *counted_text) {
  return std::u16string(counted_text + 1, counted_text[0]);
}

// Every test: a fresh stand-in Excel, an empty pool afterwards, nothing left unreleased.
class Layer : public ::testing::Test {
 protected:
  void TearDown() override {
    tv::addin::pool_free_all();
    EXPECT_EQ(xl.unreleased(), 0u);
    for (const auto &f : xl.faults()) ADD_FAILURE() << f;
  }
  // Resolves a reference text; fails the test when it does not resolve.
  XLOPER12 ref(const char *a1) {
    counted t(from_utf8(a1));
    XLOPER12 r;
    XLOPER12 tr = t.record();
    // EXPECT rather than ASSERT because the helper must return a value; on failure the test goes
    // on with whatever text_to_ref left in r.
    EXPECT_EQ(text_to_ref(&tr, &r), 0) << a1;
    return r;
  }
  // Valid only for a reference record: it reads the first area of the reference's table.
  XLREF12 area(const XLOPER12 &r) { return r.val.mref.lpmref->reftbl[0]; }
  excel xl;
};

bool same_area(const XLREF12 &a, const XLREF12 &b) {
  return a.rwFirst == b.rwFirst && a.rwLast == b.rwLast && a.colFirst == b.colFirst &&
         a.colLast == b.colLast;
}

// ---- Conversions ----

TEST_F(Layer, ConversionsAnswerTheirCodeAndValue) {
  counted abc(u"abc");
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct row {
    const char *shows;
    XLOPER12 v;
    int int_code, int_out;
    int double_code;
    double double_out;
    int text_code;
    std::u16string text_out;
  } cases[] = {
      {"an int", integer(-7), 0, -7, 0, -7.0, 2, u""},
      {"a number cut toward zero", num(2.9), 0, 2, 0, 2.9, 2, u""},
      {"a negative number cut toward zero", num(-2.9), 0, -2, 0, -2.9, 2, u""},
      {"the int range's lowest number", num(-2147483648.0), 0, INT32_MIN, 0, -2147483648.0, 2, u""},
      {"just inside the top of the int range", num(2147483647.9), 0, INT32_MAX, 0, 2147483647.9, 2,
       u""},
      {"just beyond the int range", num(2147483648.0), 2, 0, 0, 2147483648.0, 2, u""},
      {"below the int range", num(-2147483649.0), 2, 0, 0, -2147483649.0, 2, u""},
      {"NaN", num(nan), 2, 0, 0, nan, 2, u""},
      {"infinity", num(INFINITY), 2, 0, 0, INFINITY, 2, u""},
      {"nil is empty", of_kind(xltypeNil), 1, 0, 1, 0.0, 1, u""},
      {"a string", abc.record(), 2, 0, 2, 0.0, 0, u"abc"},
      {"a Boolean", boolean(true), 2, 0, 2, 0.0, 2, u""},
      {"an error", error(xlerrNum), 2, 0, 2, 0.0, 2, u""},
      {"an omitted value", of_kind(xltypeMissing), 2, 0, 2, 0.0, 2, u""},
  };
  // i and d start at 99 so a conversion that leaves its output untouched shows up. The failing
  // rows expect 0, so a failed integer conversion must still write 0.
  for (const row &r : cases) {
    int i = 99;
    double d = 99;
    XCHAR buf[text_buffer_units];
    // A stale count of 5 would show as a wrong text. The empty expected text in the failing rows
    // means the copy writes count 0 even on failure.
    buf[0] = 5;
    // Codes as the table uses them: 0 converted, 1 nil (empty), 2 a wrong kind or a number outside
    // the int range.
    EXPECT_EQ(oper_to_int(&r.v, &i), r.int_code) << r.shows;
    EXPECT_EQ(i, r.int_out) << r.shows;
    EXPECT_EQ(oper_to_double(&r.v, &d), r.double_code) << r.shows;
    if (std::isnan(r.double_out))
      EXPECT_TRUE(std::isnan(d)) << r.shows;
    else
      EXPECT_EQ(d, r.double_out) << r.shows;
    EXPECT_EQ(oper_to_pstr(&r.v, buf), r.text_code) << r.shows;
    EXPECT_EQ(text_of(buf), r.text_out) << r.shows;
    // The unit just after the counted text must be the closing 0, whatever the count.
    EXPECT_EQ(buf[buf[0] + 1], 0) << r.shows << ": the copy ends in 0";
  }
}

TEST_F(Layer, CountedCopiesKeepTheirCountAndFitTheBuffer) {
  struct row {
    const char *shows;
    std::size_t length, kept;
  } cases[] = {
      {"the empty text", 0, 0},
      {"a short text", 5, 5},
      {"258 units, the most a buffer holds", 258, 258},
      {"259 units are cut to 258", 259, 258},
      {"a text of 1000 units is cut to 258", 1000, 258},
  };
  for (const row &r : cases) {
    std::u16string s;
    // Builds a text of the row's length from the letters a to z, repeated.
    for (std::size_t i = 0; i < r.length; ++i) s += char16_t(u'a' + i % 26);
    counted src(s);
    XCHAR buf[text_buffer_units + 1];
    // The count, the 258 kept units and the closing 0 must all land before this guard, so the
    // guard shows any write past the buffer.
    buf[text_buffer_units] = 0xBEEF;  // a guard unit just past the buffer
    pstr_copy(buf, src.units.data());
    EXPECT_EQ(buf[0], r.kept) << r.shows;
    EXPECT_EQ(text_of(buf), s.substr(0, r.kept)) << r.shows;
    EXPECT_EQ(buf[r.kept + 1], 0) << r.shows;
    EXPECT_EQ(buf[text_buffer_units], 0xBEEF) << r.shows;
  }
  XCHAR buf[text_buffer_units];
  // A null source yields the empty text: count 0 followed by the closing 0.
  pstr_copy(buf, nullptr);
  EXPECT_EQ(buf[0], 0);
  EXPECT_EQ(buf[1], 0);
}

TEST_F(Layer, RecordMakersSetTheKindAndIgnoreANullRecord) {
  counted t(u"x");
  XLOPER12 v;
  make_int_oper(4, &v);
  EXPECT_EQ(v.xltype, unsigned(xltypeInt));
  EXPECT_EQ(v.val.w, 4);
  make_num_oper(0.5, &v);
  EXPECT_EQ(v.xltype, unsigned(xltypeNum));
  EXPECT_EQ(v.val.num, 0.5);
  make_str_oper(t.units.data(), &v);
  EXPECT_EQ(v.xltype, unsigned(xltypeStr));
  EXPECT_EQ(v.val.str, t.units.data());  // not copied
  make_err_oper(xlerrNum, &v);
  EXPECT_EQ(v.xltype, unsigned(xltypeErr));
  EXPECT_EQ(v.val.err, xlerrNum);
  // Each maker ignores a null record; these calls pass as long as none crashes.
  make_int_oper(1, nullptr);
  make_num_oper(1, nullptr);
  make_str_oper(t.units.data(), nullptr);
  make_err_oper(1, nullptr);
}

// ---- References ----

TEST_F(Layer, ReferenceTextsResolveToTheirFirstAreaOnTheActiveSheet) {
  // The other sheets exist so that the sheet names in the texts resolve; the area is still
  // reported on the active sheet.
  IDSHEET other = xl.add_sheet(u"Data");
  xl.add_sheet(u"My sheet");
  struct row {
    const char *shows;
    const char *text;
    // XLREF12 order is {rwFirst, rwLast, colFirst, colLast}, zero-based, so "$C$4" (row 4, column
    // C) is {3, 3, 2, 2}.
    XLREF12 area;
  } cases[] = {
      {"a single cell", "B2", {1, 1, 1, 1}},
      {"absolute marks", "$C$4", {3, 3, 2, 2}},
      {"a range", "A1:C3", {0, 2, 0, 2}},
      {"a range written backwards", "C3:A1", {0, 2, 0, 2}},
      {"another sheet: the same cells of the active one", "Data!B2:B4", {1, 3, 1, 1}},
      {"a quoted sheet name", "'My sheet'!$D$1:$D$2", {0, 1, 3, 3}},
      {"several areas: the first only", "A1:A3,C1:C2", {0, 2, 0, 0}},
      {"a whole column", "B:B", {0, 1048575, 1, 1}},
      {"lower case", "b2:c3", {1, 2, 1, 2}},
  };
  for (const row &r : cases) {
    counted t(from_utf8(r.text));
    XLOPER12 tr = t.record();
    XLOPER12 out;
    ASSERT_EQ(text_to_ref(&tr, &out), 0) << r.shows;
    ASSERT_EQ(out.xltype, unsigned(xltypeRef)) << r.shows;
    // Only the first area is kept, so a text with several areas still yields a table of one.
    EXPECT_EQ(out.val.mref.lpmref->count, 1) << r.shows;
    EXPECT_EQ(out.val.mref.idSheet, xl.active_sheet()) << r.shows;
    EXPECT_TRUE(same_area(area(out), r.area)) << r.shows;
  }
  (void)other;
}

// An empty text or nil succeeds as an empty reference without calling TEXTREF. Any other text
// makes one TEXTREF call, and an unresolvable text fails with code 1.
TEST_F(Layer, EmptyAndInvalidReferenceTexts) {
  struct row {
    const char *shows;
    const char16_t *text;  // null: a nil value
    int code;
    int tr_calls;  // TEXTREF calls made
  } cases[] = {
      {"an empty text is an empty reference", u"", 0, 0},
      {"nil is an empty reference", nullptr, 0, 0},
      {"a column letter alone", u"Z", 1, 1},
      {"a row beyond the sheet", u"A1048577", 1, 1},
      {"a sheet the workbook lacks", u"Nowhere!A1", 1, 1},
      {"words", u"not a reference", 1, 1},
  };
  for (const row &r : cases) {
    xl.forget_calls();
    counted t(r.text ? r.text : u"");
    XLOPER12 in = r.text ? t.record() : of_kind(xltypeNil);
    // out starts as a number so the test shows that every path overwrites it with nil.
    XLOPER12 out = num(5);
    EXPECT_EQ(text_to_ref(&in, &out), r.code) << r.shows;
    EXPECT_EQ(out.xltype, unsigned(xltypeNil)) << r.shows;
    int rows = 9, columns = 9;
    // The size of a nil reference is 0 by 0, and the preset 9s show that it is written.
    ref_get_size(&out, &rows, &columns);
    EXPECT_EQ(rows, 0) << r.shows;
    EXPECT_EQ(columns, 0) << r.shows;
    EXPECT_EQ(xl.calls_of(xlfTextref).size(), std::size_t(r.tr_calls)) << r.shows;
  }
  // A number is no text: TEXTREF refuses it.
  XLOPER12 five = num(5), out;
  EXPECT_EQ(text_to_ref(&five, &out), 1);
}

TEST_F(Layer, ReferenceResolutionReleasesEveryAnswerOnEveryPath) {
  struct row {
    const char *shows;
    int fail_xlfn;  // a call made to fail, or 0
    bool refuse_pool;
    int code;
  } cases[] = {
      {"success", 0, false, 0},
      {"TEXTREF refused", xlfTextref, false, 1},
      {"no room in the pool for the copy", 0, true, 1},
      {"the active sheet's id refused", xlSheetId, false, 1},
  };
  xl.add_sheet(u"Data");
  tv::addin::pool_heap saved = tv::addin::pool_heap_in_use;
  for (const row &r : cases) {
    // Emptying the pool before each row keeps the earlier row's blocks from hiding an allocation
    // failure.
    tv::addin::pool_free_all();
    if (r.fail_xlfn != 0) xl.fail_call(r.fail_xlfn);
    if (r.refuse_pool)
      tv::addin::pool_heap_in_use = {[](std::size_t) -> void * { return nullptr; }, saved.give_back};
    counted t(u"Data!A1:B2");
    XLOPER12 in = t.record(), out;
    EXPECT_EQ(text_to_ref(&in, &out), r.code) << r.shows;
    // The real allocator is put back before the checks, so the next row and TearDown run with it.
    tv::addin::pool_heap_in_use = saved;
    EXPECT_EQ(out.xltype, unsigned(r.code == 0 ? xltypeRef : xltypeNil)) << r.shows;
    // Checked per row so a leak is tied to the path that caused it: success, a refused TEXTREF, a
    // refused pool or a refused sheet id.
    EXPECT_EQ(xl.unreleased(), 0u) << r.shows;
  }
}

TEST_F(Layer, ReferenceRecordsAreMeasuredMovedAndCopied) {
  XLOPER12 r = ref("B2:D6");
  int a, b;
  // Origin and size are zero-based rows and columns: B2:D6 starts at (1, 1) and spans 5 rows by 3
  // columns.
  ref_get_origin(&r, &a, &b);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 1);
  ref_get_size(&r, &a, &b);
  EXPECT_EQ(a, 5);
  EXPECT_EQ(b, 3);
  // Only the first row and column change, so B2:D6, {1, 5, 1, 3}, becomes {2, 5, 2, 3}.
  ref_set_origin(2, 2, &r);  // only the first row and column move
  EXPECT_TRUE(same_area(area(r), XLREF12{2, 5, 2, 3}));
  // The last row and column become first + size - 1: rows 2..2+2-1 = 3 and column 2..2.
  ref_set_size(2, 1, &r);
  EXPECT_TRUE(same_area(area(r), XLREF12{2, 3, 2, 2}));

  XLOPER12 copy;
  // The copy gets its own area table (a different pointer) holding the same area and sheet.
  ASSERT_EQ(ref_copy(&r, &copy), 0);
  EXPECT_NE(copy.val.mref.lpmref, r.val.mref.lpmref);
  EXPECT_TRUE(same_area(area(copy), area(r)));
  EXPECT_EQ(copy.val.mref.idSheet, r.val.mref.idSheet);

  XLOPER12 n = num(1);
  // Copying a non-reference fails with code 1. Both getters then give a and b summing to 0, and
  // the setters leave the number as it was.
  EXPECT_EQ(ref_copy(&n, &copy), 1);
  ref_get_origin(&n, &a, &b);
  EXPECT_EQ(a + b, 0);
  ref_get_size(&n, &a, &b);
  EXPECT_EQ(a + b, 0);
  ref_set_origin(3, 3, &n);  // nothing happens to a non-reference
  ref_set_size(3, 3, &n);
  EXPECT_EQ(n.xltype, unsigned(xltypeNum));
}

// ---- Cells ----

TEST_F(Layer, CellReadsNarrowToOneCellAndRestoreTheReference) {
  xl.put(u"B2", value::of(1.5));
  xl.put(u"C3", value::of_text(u"word"));
  xl.put(u"B4", value::of_error(xlerrDiv0));
  xl.put(u"C4", value::of_bool(true));
  XLOPER12 r = ref("B2:C4");
  XLREF12 before = area(r);
  struct row {
    const char *shows;
    int di, dj;
    value expected;
  } cases[] = {
      {"the first cell", 0, 0, value::of(1.5)},
      {"a text cell", 1, 1, value::of_text(u"word")},
      {"an error cell", 2, 0, value::of_error(xlerrDiv0)},
      {"a Boolean cell", 2, 1, value::of_bool(true)},
      {"an empty cell is nil", 0, 1, value::empty()},
      {"beyond the area, still one cell", 5, 0, value::empty()},
  };
  for (const row &c : cases) {
    xl.forget_calls();
    XLOPER12 out;
    // Each read narrows the reference to the single cell at offset (di, dj), asks GET.CELL, then
    // restores the area. The row offset 5 lies past B2:C4, yet it still asks one cell, B7.
    ASSERT_EQ(get_cell_value(&r, c.di, c.dj, &out), 0) << c.shows;
    auto asked = xl.calls_of(xlfGetCell);
    ASSERT_EQ(asked.size(), 1u) << c.shows;
    // GET.CELL is asked with type 5 and the one-cell reference. For di = 2 and dj = 1 the
    // reference is row 3, column 2, that is C4.
    EXPECT_EQ(asked[0].args[0], value::of_int(5)) << c.shows;
    EXPECT_EQ(asked[0].args[1], value::ref(xl.active_sheet(), 1 + c.di, 1 + c.di, 1 + c.dj,
                                           1 + c.dj))
        << c.shows;
    EXPECT_EQ(asked[0].answer, c.expected) << c.shows;
    EXPECT_TRUE(same_area(area(r), before)) << c.shows;
    // The value GET.CELL answered must be released here, or TearDown finds it unreleased.
    release_value(&out);
  }
  // A refused GET.CELL: failure, #VALUE!, the reference restored.
  xl.fail_call(xlfGetCell);
  XLOPER12 out;
  EXPECT_EQ(get_cell_value(&r, 1, 1, &out), 1);
  EXPECT_EQ(out.xltype, unsigned(xltypeErr));
  EXPECT_TRUE(same_area(area(r), before));
  XLOPER12 n = num(1);
  // A non-reference is refused with code 1.
  EXPECT_EQ(get_cell_value(&n, 0, 0, &out), 1);
}

TEST_F(Layer, CellWritesTouchOneCellAndRestoreTheReference) {
  XLOPER12 r = ref("B2:C4");
  XLREF12 before = area(r);
  counted t(u"saved");
  struct row {
    const char *shows;
    int di, dj;
    XLOPER12 v;
    value shown;
  } cases[] = {
      {"a number into the first cell", 0, 0, num(2.5), value::of(2.5)},
      {"a text at an offset", 2, 1, t.record(), value::of_text(u"saved")},
      {"an error", 1, 0, error(xlerrNum), value::of_error(xlerrNum)},
      {"an int is shown as a number", 1, 1, integer(3), value::of(3)},
  };
  // The rows are taken by reference so &c.v points at the row's own record.
  for (row &c : cases) {
    xl.forget_writes();
    ASSERT_EQ(set_cell_value(&r, c.di, c.dj, &c.v), 0) << c.shows;
    ASSERT_EQ(xl.writes().size(), 1u) << c.shows;
    // Exactly one write lands, at row 1 + di and column 1 + dj of the active sheet. An int record
    // is shown as the number 3.
    EXPECT_EQ(xl.writes()[0].row, 1 + c.di) << c.shows;
    EXPECT_EQ(xl.writes()[0].column, 1 + c.dj) << c.shows;
    EXPECT_EQ(xl.cell(xl.active_sheet(), 1 + c.di, 1 + c.dj), c.shown) << c.shows;
    EXPECT_TRUE(same_area(area(r), before)) << c.shows;
  }
  XLOPER12 n = num(1), v = num(2);
  EXPECT_EQ(set_cell_value(&n, 0, 0, &v), 1);
  // A null value is refused with code 1.
  EXPECT_EQ(set_cell_value(&r, 0, 0, nullptr), 1);
}

TEST_F(Layer, AProtectedSheetsRefusalIsReported) {
  XLOPER12 r = ref("B2:C4");
  XLREF12 before = area(r);
  xl.protect(xl.active_sheet());
  xl.forget_writes();
  XLOPER12 v = num(2);
  // On a protected sheet the single-cell write and the range write both return 1, nothing is
  // written and the area is restored. Once protection is lifted, the same write succeeds.
  EXPECT_EQ(set_cell_value(&r, 1, 1, &v), 1);
  XLOPER12 multi;
  // A length of 2 without the row flag gives a 2 x 1 column, as the recalculation test checks.
  ASSERT_EQ(init_multi(&multi, 2, false), 0);
  double x[2] = {1, 2};
  doubles_to_multi(2, x, &multi);
  EXPECT_EQ(set_range_values(&r, 2, 1, &multi), 1);
  EXPECT_TRUE(xl.writes().empty());
  EXPECT_TRUE(same_area(area(r), before));
  xl.protect(xl.active_sheet(), false);
  EXPECT_EQ(set_cell_value(&r, 1, 1, &v), 0);
}

TEST_F(Layer, CoercedBlocksBecomeNumbersOnlyWhenEveryCellIsOne) {
  // A column of five numbers, and blocks with an empty, a text, an error and a Boolean cell.
  for (int i = 0; i < 5; ++i) xl.put(u"A" + std::u16string(1, char16_t(u'1' + i)), value::of(i + 1));
  xl.put(u"C1", value::of(1));
  xl.put(u"C3", value::of(3));                 // C2 empty
  xl.put(u"D1", value::of(1));
  xl.put(u"D2", value::of_text(u"two"));
  xl.put(u"E1", value::of(1));
  xl.put(u"E2", value::of_error(xlerrNA));
  xl.put(u"F1", value::of(1));
  xl.put(u"F2", value::of_bool(true));
  xl.put(u"G1", value::of(1));
  xl.put(u"H1", value::of(2));
  xl.put(u"G2", value::of(3));
  xl.put(u"H2", value::of(4));
  xl.put(u"J1", value::of_text(u"7"));  // a text holding a number, alone in its cell
  struct row {
    const char *shows;
    const char *range;
    int m, n, ld;
    int code;
    std::vector<double> expected;  // dst after the call (filled with -1 before it)
  } cases[] = {
      {"three of five cells down a column", "A1:A5", 3, 1, 3, 0, {1, 2, 3}},
      {"the whole column", "A1:A5", 5, 1, 5, 0, {1, 2, 3, 4, 5}},
      {"a single cell", "A2", 1, 1, 1, 0, {2}},
      {"a 2 x 2 block, column-major with ld 3", "G1:H2", 2, 2, 3, 0, {1, 3, -1, 2, 4, -1}},
      {"a row read as 1 x 2", "G1:H1", 1, 2, 1, 0, {1, 2}},
      {"an empty cell fails", "C1:C3", 3, 1, 3, 1, {1, -1, -1}},
      {"a text cell fails", "D1:D2", 2, 1, 2, 1, {1, -1}},
      {"an error cell fails", "E1:E2", 2, 1, 2, 1, {1, -1}},
      {"a Boolean cell fails", "F1:F2", 2, 1, 2, 1, {1, -1}},
      {"an empty single cell reads as 0", "C2", 1, 1, 1, 0, {0}},
      {"a single text cell holding a number", "J1", 1, 1, 1, 0, {7}},
      {"a single text cell holding no number", "D2", 1, 1, 1, 1, {-1}},
      {"a single error cell", "E2", 1, 1, 1, 1, {-1}},
  };
  for (const row &c : cases) {
    XLOPER12 r = ref(c.range);
    XLREF12 before = area(r);
    XLOPER12 out;
    // Coercion succeeds even for blocks holding empty, text, error or Boolean cells; those blocks
    // fail only when converted to doubles.
    ASSERT_EQ(coerce_range(&r, c.m, c.n, &out), 0) << c.shows;
    EXPECT_TRUE(same_area(area(r), before)) << c.shows;
    // dst is prefilled with -1 so the expected vectors show where the conversion stopped. "C1:C3"
    // gives {1, -1, -1}: the first cell is written, then the empty cell fails the call.
    std::vector<double> dst(c.expected.size(), -1.0);
    // Column-major with leading dimension ld: for G1:H2 with ld 3, dst[0]=G1=1, dst[1]=G2=3,
    // dst[2] stays -1, dst[3]=H1=2, dst[4]=H2=4.
    EXPECT_EQ(multi_to_doubles(&out, c.m, c.n, c.ld, dst.data()), c.code) << c.shows;
    EXPECT_EQ(dst, c.expected) << c.shows;
    // No release_value is called in this loop, yet the unreleased count must be back to zero after
    // each case.
    EXPECT_EQ(xl.unreleased(), 0u) << c.shows << ": the coerced value is released";
  }
}

TEST_F(Layer, CoercionRefusesShortAreasAndRestoresOnEveryPath) {
  XLOPER12 r = ref("A1:A5");
  XLREF12 before = area(r);
  struct row {
    const char *shows;
    int m, n;
    bool excel_refuses;
    int code;
    std::size_t coerce_calls;
    XLREF12 asked;
  } cases[] = {
      {"3 x 1 of a 5 x 1 area: only those cells asked", 3, 1, false, 0, 1, {0, 2, 0, 0}},
      {"6 x 1 of a 5 x 1 area fails without Excel", 6, 1, false, 1, 0, {}},
      {"1 x 2 of one column fails without Excel", 1, 2, false, 1, 0, {}},
      {"0 rows fail", 0, 1, false, 1, 0, {}},
      {"Excel refusing: failure, the area restored", 2, 1, true, 1, 1, {0, 1, 0, 0}},
  };
  for (const row &c : cases) {
    xl.forget_calls();
    if (c.excel_refuses) xl.fail_call(xlCoerce);
    XLOPER12 out;
    // The m x n request must fit inside the area and have at least one row. Otherwise the call
    // fails before any COERCE, as in 6 x 1 of a 5 x 1 area.
    EXPECT_EQ(coerce_range(&r, c.m, c.n, &out), c.code) << c.shows;
    auto calls = xl.calls_of(xlCoerce);
    ASSERT_EQ(calls.size(), c.coerce_calls) << c.shows;
    if (!calls.empty()) {
      // Only the top-left m x n cells are asked: 3 x 1 of A1:A5 asks rows 0..2 of column 0.
      EXPECT_EQ(calls[0].args[0], value::ref(xl.active_sheet(), c.asked.rwFirst, c.asked.rwLast,
                                             c.asked.colFirst, c.asked.colLast))
          << c.shows;
      // The second argument asks COERCE for a number or a multi.
      EXPECT_EQ(calls[0].args[1], value::of_int(xltypeNum | xltypeMulti)) << c.shows;
    }
    EXPECT_TRUE(same_area(area(r), before)) << c.shows;
    // Only a successful coercion leaves a value to release.
    if (c.code == 0) release_value(&out);
  }
  XLOPER12 n = num(1), out;
  EXPECT_EQ(coerce_range(&n, 1, 1, &out), 1);
}

TEST_F(Layer, SingleNumberServesOnlyAOneByOneRequest) {
  struct row {
    const char *shows;
    int m, n;
    int code;
    std::vector<double> expected;
  } cases[] = {
      {"1 x 1", 1, 1, 0, {4, -1, -1}},
      {"3 x 1: refused, nothing written", 3, 1, 1, {-1, -1, -1}},
      {"1 x 3: refused", 1, 3, 1, {-1, -1, -1}},
  };
  for (const row &c : cases) {
    XLOPER12 v = num(4);
    std::vector<double> dst(3, -1.0);
    // A single number converts only for a 1 x 1 request. Any larger request returns 1 and leaves
    // dst untouched.
    EXPECT_EQ(multi_to_doubles(&v, c.m, c.n, 3, dst.data()), c.code) << c.shows;
    EXPECT_EQ(dst, c.expected) << c.shows;
  }
}

TEST_F(Layer, VariablesGoToTheCellsAndFormulasSeeThemAfterRecalculation) {
  // The model: B1 = A1 + A2, B2 = A1 * A2 (run only by recalculation).
  xl.put_formula(u"B1", [](const excel &x) {
    return value::of(x.cell(u"A1").num + x.cell(u"A2").num);
  });
  xl.put_formula(u"B2", [](const excel &x) {
    return value::of(x.cell(u"A1").num * x.cell(u"A2").num);
  });
  // funcs spans three rows, but only its first 2 x 1 block is read below.
  XLOPER12 vars = ref("A1:A2"), funcs = ref("B1:B3");
  XLOPER12 multi;
  ASSERT_EQ(init_multi(&multi, 2, false), 0);
  EXPECT_EQ(multi.val.array.rows, 2);
  EXPECT_EQ(multi.val.array.columns, 1);
  const double x[] = {3, 4};
  doubles_to_multi(2, x, &multi);
  // The variables are written, but the formulas run only on recalculation, so B1 stays empty until
  // calc_sheet.
  EXPECT_EQ(set_range_values(&vars, 2, 1, &multi), 0);
  EXPECT_EQ(xl.cell(u"B1"), value::empty());  // nothing recalculated yet
  // One call to calc_sheet counts as one recalculation, after which B1 = 3 + 4 = 7 and B2 = 3 * 4
  // = 12.
  calc_sheet();
  EXPECT_EQ(xl.recalculations(), 1);
  XLOPER12 out;
  ASSERT_EQ(coerce_range(&funcs, 2, 1, &out), 0);
  double f[2];
  ASSERT_EQ(multi_to_doubles(&out, 2, 1, 2, f), 0);
  EXPECT_EQ(f[0], 7);
  EXPECT_EQ(f[1], 12);

  // Writing checks the sizes of both sides and answers Excel's confirmation.
  XLOPER12 row_multi;
  ASSERT_EQ(init_multi(&row_multi, 3, true), 0);
  EXPECT_EQ(row_multi.val.array.rows, 1);
  EXPECT_EQ(row_multi.val.array.columns, 3);
  XLOPER12 n = num(1);
  // vars has 2 rows, but 3 are asked, so the write fails.
  EXPECT_EQ(set_range_values(&vars, 3, 1, &multi), 1);      // the area is too small
  // funcs has 3 rows, but the multi holds only 2 values, so the write fails.
  EXPECT_EQ(set_range_values(&funcs, 3, 1, &multi), 1);     // the multi is too small
  EXPECT_EQ(set_range_values(&vars, 2, 1, &n), 1);          // no multi
  xl.fail_call(xlSet);
  XLREF12 before = area(vars);
  // A refused set fails with 1 and leaves the area as it was.
  EXPECT_EQ(set_range_values(&vars, 2, 1, &multi), 1);      // Excel refused
  EXPECT_TRUE(same_area(area(vars), before));
  // A multi of length 0 is refused.
  EXPECT_EQ(init_multi(&multi, 0, true), 1);
}

// ---- Alerts and messages ----

TEST_F(Layer, AlertsShowAtMost255UnitsOfAString) {
  std::u16string long_text;
  for (int i = 0; i < 300; ++i) long_text += char16_t(u'A' + i % 26);
  struct row {
    const char *shows;
    std::u16string text;
    std::u16string shown;
  } cases[] = {
      {"a short text", u"Hello", u"Hello"},
      {"300 units: the first 255", long_text, long_text.substr(0, 255)},
      {"255 units exactly", long_text.substr(0, 255), long_text.substr(0, 255)},
      {"Japanese", from_utf8("入力に誤りがあります"), from_utf8("入力に誤りがあります")},
  };
  for (const row &c : cases) {
    std::size_t before = xl.alerts().size();
    // alert_text returns 1 when an alert is shown and passes the type through. The shown text is
    // the first 255 units at most, so 300 units become 255 and exactly 255 are kept whole.
    EXPECT_EQ(alert_text(c.text.c_str(), 3), 1) << c.shows;
    ASSERT_EQ(xl.alerts().size(), before + 1) << c.shows;
    EXPECT_EQ(xl.alerts().back().text, c.shown) << c.shows;
    EXPECT_EQ(xl.alerts().back().type, 3) << c.shows;
  }
  // A value that is not a string shows nothing.
  XLOPER12 n = num(1);
  std::size_t before = xl.alerts().size();
  // A number or a null record shows nothing and returns 0.
  EXPECT_EQ(alert_box(&n, 3), 0);
  EXPECT_EQ(alert_box(nullptr, 3), 0);
  EXPECT_EQ(xl.alerts().size(), before);
  counted t(u"type 2");
  XLOPER12 s = t.record();
  EXPECT_EQ(alert_box(&s, 2), 1);
  EXPECT_EQ(xl.alerts().back().type, 2);
  xl.fail_call(xlcAlert);
  // When the alert call itself is refused, alert_box returns 0.
  EXPECT_EQ(alert_box(&s, 2), 0);
}

TEST_F(Layer, MessagesFollowTheLanguageFixedAtOpening) {
  const char *en[] = {"DLL or entry not found", "Invalid input", "Invalid value in referenced cell",
                      "Invalid data ignored", "Memory insufficient"};
  const char *ja[] = {"DLLあるいはエントリーポイントが見つかりませんでした", "入力に誤りがあります",
                      "参照されたセルの値に誤りがあります", "誤りがあるデータを無視しました",
                      "メモリーが足りません"};
  for (const char *lang : {"en", "ja"}) {
    {
      // The language is read by fix_language while this scope holds the locale; scoped_language
      // undoes its setting when the scope ends.
      tvtest::scoped_language opening(lang);
      fix_language();
    }
    // The locale changing afterwards changes nothing.
    tvtest::scoped_language later(lang[0] == 'j' ? "en" : "ja");
    for (int k = 0; k < 5; ++k) {
      std::size_t before = xl.alerts().size();
      // Messages 0 to 4 each show one type-3 alert in the fixed language.
      show_message(k);
      ASSERT_EQ(xl.alerts().size(), before + 1) << lang << " " << k;
      EXPECT_EQ(xl.alerts().back().text, from_utf8(lang[0] == 'j' ? ja[k] : en[k]));
      EXPECT_EQ(xl.alerts().back().type, 3);
    }
    std::size_t before = xl.alerts().size();
    // Indices outside 0..4 show nothing.
    show_message(5);
    show_message(-1);
    EXPECT_EQ(xl.alerts().size(), before);
  }
  tvtest::scoped_language en_again("en");
  // Leaves the language fixed as English when the test ends.
  fix_language();
}

}  // namespace
