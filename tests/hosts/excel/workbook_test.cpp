// The stand-in Excel's workbook, called as an add-in calls it (through its callback): reference
// texts, GET.CELL, set cells, coercion of references, recalculation, alerts, the active sheet's
// id and the menus of the worksheet menu bar. Every value handed out is released.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "excel.h"

namespace {

using tv::excel::excel;
using tv::excel::from_utf8;
using tv::excel::value;

// Calls function xlfn with the records of args; the answer is copied and released.
struct caller {
  excel &xl;
  int rc = 0;
  // Builds one XLOPER12 record per argument, dispatches through the workbook's callback, and takes
  // the answer from the workbook's call log rather than from the result record. The result record
  // is then handed back with xlFree, but only when the call succeeded, so that TearDown finds
  // nothing unreleased.
  value call(int xlfn, const std::vector<value> &args) {
    std::vector<XLOPER12> records;
    std::vector<std::unique_ptr<char[]>> memory;
    // The records are complete before any pointer to them is taken, so the pointers stay valid;
    // reserving only avoids reallocations.
    records.reserve(args.size());
    for (const value &a : args) records.push_back(record(a, memory));
    std::vector<LPXLOPER12> pointers;
    for (XLOPER12 &r : records) pointers.push_back(&r);
    XLOPER12 result{};
    result.xltype = xltypeMissing;
    rc = xl.dispatch(xlfn, int(pointers.size()), pointers.data(), &result);
    // Copied before xlFree releases the result record, so the value returned never points into
    // released memory.
    value out = xl.calls().back().answer;
    if (rc == xlretSuccess) {
      LPXLOPER12 p = &result;
      xl.dispatch(xlFree, 1, &p, nullptr);
    }
    return out;
  }
  // The few kinds the tests pass: numbers, ints, Booleans, texts, references, multis of those.
  static XLOPER12 record(const value &v, std::vector<std::unique_ptr<char[]>> &memory) {
    XLOPER12 x{};
    // The value's kind is used as the xltype as it stands, so the switch below only fills the
    // matching member of the union.
    x.xltype = v.kind;
    switch (v.kind) {
      case value::number: x.val.num = v.num; break;
      case value::integer: x.val.w = v.w; break;
      // Booleans travel in the value's w field, as integers and error codes do.
      case value::boolean: x.val.xbool = v.w; break;
      case value::error: x.val.err = v.w; break;
      case value::text: {
        // One extra XCHAR holds the length in front of the units, with no terminator. For example
        // "abc" takes four units, and t[0] is 3.
        memory.emplace_back(new char[(v.str.size() + 1) * sizeof(XCHAR)]);
        XCHAR *t = reinterpret_cast<XCHAR *>(memory.back().get());
        t[0] = XCHAR(v.str.size());
        for (std::size_t i = 0; i < v.str.size(); ++i) t[i + 1] = v.str[i];
        x.val.str = t;
        break;
      }
      case value::reference: {
        // XLMREF12 declares one reftbl entry of its own, so this buffer has room for the areas
        // these tests pass; the case with the most passes two.
        memory.emplace_back(new char[sizeof(XLMREF12) + 4 * sizeof(XLREF12)]);
        XLMREF12 *list = reinterpret_cast<XLMREF12 *>(memory.back().get());
        list->count = std::uint16_t(v.areas.size());
        for (std::size_t i = 0; i < v.areas.size(); ++i) list->reftbl[i] = v.areas[i];
        x.val.mref.lpmref = list;
        x.val.mref.idSheet = v.sheet;
        break;
      }
      case value::multi: {
        // Nested cells are built by recursing into record, and their texts and references go into
        // the same memory vector, so a multi of texts keeps every string alive.
        memory.emplace_back(new char[v.cells.size() * sizeof(XLOPER12)]);
        XLOPER12 *cells = reinterpret_cast<XLOPER12 *>(memory.back().get());
        for (std::size_t i = 0; i < v.cells.size(); ++i) cells[i] = record(v.cells[i], memory);
        x.val.array.lparray = cells;
        x.val.array.rows = v.rows;
        x.val.array.columns = v.columns;
        break;
      }
      default: break;
    }
    return x;
  }
};

// Shorthands for the cases: text converts UTF-8 to the workbook's UTF-16 units.
value num(double x) { return value::of(x); }
value text(const char *s) { return value::of_text(from_utf8(s)); }
value err(int code) { return value::of_error(code); }

class Workbook : public ::testing::Test {
 protected:
  // Runs after every test: any value not released through xlFree, and any fault the workbook
  // recorded, fails the test. Tests that provoke a fault on purpose must call forget_faults before
  // they end.
  void TearDown() override {
    EXPECT_EQ(xl.unreleased(), 0u);
    for (const auto &f : xl.faults()) ADD_FAILURE() << f;
  }
  excel xl;
  // Declared after xl, so xl is constructed first and the caller's reference binds to a finished
  // workbook.
  caller c{xl};
};

TEST_F(Workbook, ReferenceTextsAsTextrefReadsThem) {
  IDSHEET s1 = xl.active_sheet();
  IDSHEET s2 = xl.add_sheet(u"Data");
  IDSHEET s3 = xl.add_sheet(u"It's");
  auto ref = [](IDSHEET s, std::vector<XLREF12> areas) {
    value v;
    v.kind = value::reference;
    v.sheet = s;
    v.areas = std::move(areas);
    return v;
  };
  // Areas are XLREF12 records of zero-based rwFirst, rwLast, colFirst, colLast. For example "B3"
  // is row 2, column 1, giving {2, 2, 1, 1}. "XFD1048576" is the last row and column, 1048575 and
  // 16383, and "B:D" spans every row.
  struct row {
    const char *shows;
    const char *text;
    value expected;
  } cases[] = {
      {"a cell", "B3", ref(s1, {{2, 2, 1, 1}})},
      {"absolute marks", "$B$3", ref(s1, {{2, 2, 1, 1}})},
      {"mixed marks", "B$3:$C4", ref(s1, {{2, 3, 1, 2}})},
      {"a range", "A1:C2", ref(s1, {{0, 1, 0, 2}})},
      {"a range written backwards", "C2:A1", ref(s1, {{0, 1, 0, 2}})},
      {"another sheet", "Data!A1", ref(s2, {{0, 0, 0, 0}})},
      {"sheet names regardless of case", "DATA!A1", ref(s2, {{0, 0, 0, 0}})},
      {"a quoted name with a quote", "'It''s'!Z9", ref(s3, {{8, 8, 25, 25}})},
      {"several areas", "A1,B2:B3", ref(s1, {{0, 0, 0, 0}, {1, 2, 1, 1}})},
      {"whole columns", "B:D", ref(s1, {{0, 1048575, 1, 3}})},
      {"the last cell", "XFD1048576", ref(s1, {{1048575, 1048575, 16383, 16383}})},
      {"a row beyond the sheet", "A1048577", err(xlerrRef)},
      {"a column beyond the sheet", "XFE1", err(xlerrRef)},
      {"a column alone", "B", err(xlerrRef)},
      {"a column with a cell", "B:C3", err(xlerrRef)},
      {"an unknown sheet", "Other!A1", err(xlerrRef)},
      {"areas on two sheets", "A1,Data!B2", err(xlerrRef)},
      {"a trailing comma", "A1,", err(xlerrRef)},
      {"the empty text", "", err(xlerrRef)},
      {"row zero", "A0", err(xlerrRef)},
  };
  // A text that names no reference still comes back with xlretSuccess; the refusal is the #REF!
  // value, not a failed call.
  for (const row &r : cases) {
    value got = c.call(xlfTextref, {text(r.text)});
    EXPECT_EQ(c.rc, xlretSuccess) << r.shows;
    EXPECT_EQ(got, r.expected) << r.shows << ": " << describe(got);
  }
  // Only a text argument is read, so a number answers #VALUE!.
  EXPECT_EQ(c.call(xlfTextref, {num(1)}), err(xlerrValue));
}

TEST_F(Workbook, GetCellAnswersTheFirstCellsContents) {
  IDSHEET s2 = xl.add_sheet(u"Data");
  // A reference text without a sheet writes to the active sheet. Adding a sheet does not change
  // which sheet is active, so these land on s1, fetched afterwards.
  xl.put(u"A1", num(1.25));
  xl.put(u"A2", text("abc"));
  xl.put(u"A3", value::of_bool(false));
  xl.put(u"A4", err(xlerrDiv0));
  xl.put(u"Data!A1", num(9));
  IDSHEET s1 = xl.active_sheet();
  struct row {
    const char *shows;
    value ref;
    value expected;
  } cases[] = {
      {"a number", value::ref(s1, 0, 0, 0, 0), num(1.25)},
      {"a text", value::ref(s1, 1, 1, 0, 0), text("abc")},
      {"a Boolean", value::ref(s1, 2, 2, 0, 0), value::of_bool(false)},
      {"an error", value::ref(s1, 3, 3, 0, 0), err(xlerrDiv0)},
      {"an empty cell is nil", value::ref(s1, 4, 4, 0, 0), value::empty()},
      {"a range: its first cell", value::ref(s1, 1, 5, 0, 3), text("abc")},
      {"another sheet's cell", value::ref(s2, 0, 0, 0, 0), num(9)},
      {"not a reference", num(1), err(xlerrValue)},
  };
  // value::ref takes the sheet, then first and last row, then first and last column. With info
  // code 5 each case answers the contents of the first cell: the range rows 1 to 5, columns 0 to
  // 3, starts at A2, so its answer is "abc".
  for (const row &r : cases)
    EXPECT_EQ(c.call(xlfGetCell, {value::of_int(5), r.ref}), r.expected) << r.shows;
}

TEST_F(Workbook, SetCellsWritesLogsAndFills) {
  IDSHEET s = xl.active_sheet();
  struct row {
    const char *shows;
    value ref;
    std::vector<value> values;  // none: clear
    std::vector<value> shown;   // the area's cells afterwards, row by row
  } cases[] = {
      {"one number into one cell", value::ref(s, 0, 0, 0, 0), {num(1)}, {num(1)}},
      {"one value fills the area", value::ref(s, 0, 1, 0, 1), {text("x")},
       {text("x"), text("x"), text("x"), text("x")}},
      {"an array of the area's size", value::ref(s, 0, 0, 0, 2),
       {value::range(1, 3, {num(1), value::of_int(2), value::empty()})},
       {num(1), num(2), value::empty()}},
      {"a smaller array: #N/A beyond it", value::ref(s, 0, 1, 0, 0),
       {value::range(1, 1, {num(5)})}, {num(5), err(xlerrNA)}},
      {"no value clears", value::ref(s, 0, 1, 0, 0), {}, {value::empty(), value::empty()}},
  };
  for (const row &r : cases) {
    // The write log is cleared before each case, so writes()[k] below can only be the k-th cell of
    // this case, counted row by row.
    xl.forget_writes();
    std::vector<value> args = {r.ref};
    // xlSet takes the reference first and then at most one value; no value clears the area.
    args.insert(args.end(), r.values.begin(), r.values.end());
    EXPECT_EQ(c.call(xlSet, args), value::of_bool(true)) << r.shows;
    const XLREF12 &a = r.ref.areas[0];
    std::size_t k = 0;
    for (int i = a.rwFirst; i <= a.rwLast; ++i)
      for (int j = a.colFirst; j <= a.colLast; ++j, ++k) {
        EXPECT_EQ(xl.cell(s, i, j), r.shown[k]) << r.shows << " cell " << i << "," << j;
        // Checked before writes()[k] is read, so a short log fails this case instead of indexing
        // past its end.
        ASSERT_LT(k, xl.writes().size()) << r.shows;
        EXPECT_EQ(xl.writes()[k].written, r.shown[k]) << r.shows;
      }
    // Also catches writes beyond the area. For example, the 1 x 1 array into two cells must log
    // exactly two writes, 5 then #N/A.
    EXPECT_EQ(xl.writes().size(), r.shown.size()) << r.shows;
  }
  // Two areas, or a sheet the workbook lacks: refused, nothing written.
  xl.forget_writes();
  value two = value::ref(s, 0, 0, 0, 0);
  two.areas.push_back(XLREF12{1, 1, 1, 1});
  // Only the rc is checked: a refused set fails the call instead of answering FALSE.
  c.call(xlSet, {two, num(1)});
  EXPECT_EQ(c.rc, xlretFailed);
  c.call(xlSet, {value::ref(12345, 0, 0, 0, 0), num(1)});
  EXPECT_EQ(c.rc, xlretFailed);
  EXPECT_TRUE(xl.writes().empty());
}

TEST_F(Workbook, CoercionOfReferencesToNumberOrMulti) {
  IDSHEET s = xl.active_sheet();
  xl.put(u"A1", num(1));
  xl.put(u"A2", text("two"));
  xl.put(u"A3", err(xlerrNA));
  xl.put(u"A4", value::of_bool(true));
  xl.put(u"A5", text(" 6 "));
  // Both types are allowed, so a reference either becomes one number or falls back to a multi when
  // its cell cannot be a number.
  const value mask = value::of_int(xltypeNum | xltypeMulti);
  struct row {
    const char *shows;
    value ref;
    value expected;
  } cases[] = {
      {"a number cell", value::ref(s, 0, 0, 0, 0), num(1)},
      {"an empty cell: 0", value::ref(s, 9, 9, 0, 0), num(0)},
      {"a Boolean cell: 1", value::ref(s, 3, 3, 0, 0), num(1)},
      {"a text cell holding a number", value::ref(s, 4, 4, 0, 0), num(6)},
      {"a text cell: a 1 x 1 multi", value::ref(s, 1, 1, 0, 0), value::range(1, 1, {text("two")})},
      {"an error cell: a 1 x 1 multi", value::ref(s, 2, 2, 0, 0),
       value::range(1, 1, {err(xlerrNA)})},
      {"a block: the cells as they are, empty ones nil", value::ref(s, 0, 5, 0, 0),
       value::range(6, 1, {num(1), text("two"), err(xlerrNA), value::of_bool(true), text(" 6 "),
                           value::empty()})},
      {"a plain number", num(3), num(3)},
  };
  for (const row &r : cases) {
    value got = c.call(xlCoerce, {r.ref, mask});
    EXPECT_EQ(c.rc, xlretSuccess) << r.shows;
    EXPECT_EQ(got, r.expected) << r.shows << ": " << describe(got);
  }
  // To an int or a number, a reference is its first cell.
  EXPECT_EQ(c.call(xlCoerce, {value::ref(s, 0, 3, 0, 0), value::of_int(xltypeInt)}),
            value::of_int(1));
  // With only xltypeNum allowed, the text "two" has no multi to fall back on, so the call fails.
  c.call(xlCoerce, {value::ref(s, 1, 1, 0, 0), value::of_int(xltypeNum)});
  EXPECT_EQ(c.rc, xlretFailed);
  // More than 2^20 cells are refused.
  c.call(xlCoerce, {value::ref(s, 0, 1048575, 0, 1), mask});
  EXPECT_EQ(c.rc, xlretFailed);
  ASSERT_EQ(xl.faults().size(), 1u);
  EXPECT_NE(xl.faults()[0].find("2^20"), std::string::npos);
  xl.forget_faults();
}

TEST_F(Workbook, RecalculationRunsTheActiveSheetsFormulasInOrder) {
  IDSHEET s1 = xl.active_sheet();
  IDSHEET s2 = xl.add_sheet(u"Other");
  int runs_other = 0;
  xl.put(u"A1", num(2));
  // A formula is a function of the workbook. put_formula only enters it; it runs at the next
  // xlcCalculateDocument, in order of entry.
  xl.put_formula(u"B1", [](const excel &x) { return num(x.cell(u"A1").num * 10); });
  xl.put_formula(u"C1", [](const excel &x) { return num(x.cell(u"B1").num + 1); });
  xl.put_formula(u"Other!A1", [&](const excel &) { return num(++runs_other); });
  EXPECT_EQ(xl.cell(u"B1"), value::empty());  // not run before a recalculation
  EXPECT_EQ(c.call(xlcCalculateDocument, {}), value::of_bool(true));
  EXPECT_EQ(xl.cell(u"B1"), num(20));
  EXPECT_EQ(xl.cell(u"C1"), num(21));  // entered after B1, so it saw B1's new value
  EXPECT_EQ(runs_other, 0);
  // Changing an input does not rerun the formulas. After the next recalculation B1 is 3 x 10 = 30
  // and C1 is 31.
  xl.put(u"A1", num(3));
  EXPECT_EQ(xl.cell(u"B1"), num(20));  // still the last result
  c.call(xlcCalculateDocument, {});
  EXPECT_EQ(xl.cell(u"C1"), num(31));
  xl.activate(s2);
  // Only the active sheet's formulas run, which is why runs_other moves only now. recalculations()
  // counts all three calls.
  c.call(xlcCalculateDocument, {});
  EXPECT_EQ(runs_other, 1);
  EXPECT_EQ(xl.recalculations(), 3);
  // A constant written over a formula ends it.
  xl.activate(s1);
  // Row 0, column 1 is B1: the constant 0 replaces its formula, so C1 computes 0 + 1.
  c.call(xlSet, {value::ref(s1, 0, 0, 1, 1), num(0)});
  c.call(xlcCalculateDocument, {});
  EXPECT_EQ(xl.cell(u"B1"), num(0));
  EXPECT_EQ(xl.cell(u"C1"), num(1));
}

TEST_F(Workbook, AFormulaEnteredAgainRunsOnceInItsLatestPlace) {
  // B1 counts its runs; C1 shows what B1 showed when C1 ran. A formula entered shows nothing until
  // it runs.
  int runs = 0;
  // One counting function shared by every entry of B1, so runs totals the runs of all of them.
  std::function<value(const excel &)> count = [&](const excel &) { return num(++runs); };
  xl.put_formula(u"B1", count);
  xl.put_formula(u"C1", [](const excel &x) { return x.cell(u"B1"); });
  struct step {
    const char *shows;
    void (*enter)(excel &xl, const std::function<value(const excel &)> &f);
    int runs_after;  // B1's runs after one more recalculation
    value c1_after;
  } steps[] = {
      // B1 runs before C1: C1 sees its new count.
      {"as entered", nullptr, 1, num(1)},
      // Entered again over itself: after C1 now, and once.
      {"over its own formula",
       [](excel &x, const std::function<value(const excel &)> &f) { x.put_formula(u"B1", f); }, 2,
       value::empty()},
      // A constant ends it; entered again, it runs once more, still once.
      {"over a constant that ended it",
       [](excel &x, const std::function<value(const excel &)> &f) {
         x.put(u"B1", num(-1));
         x.put_formula(u"B1", f);
       },
       3, value::empty()},
  };
  // A null enter means the step only recalculates. Each later step enters B1 again, which moves it
  // behind C1 in the order. C1 therefore runs first and sees the freshly entered B1 still empty,
  // even after the constant -1.
  for (const step &s : steps) {
    if (s.enter != nullptr) s.enter(xl, count);
    c.call(xlcCalculateDocument, {});
    EXPECT_EQ(runs, s.runs_after) << s.shows;
    EXPECT_EQ(xl.cell(u"B1"), num(s.runs_after)) << s.shows;
    EXPECT_EQ(xl.cell(u"C1"), s.c1_after) << s.shows;
  }
}

TEST_F(Workbook, SheetIdAlertsAndMenus) {
  IDSHEET s2 = xl.add_sheet(u"Two");
  // With no arguments the answer is a reference to the active sheet that carries no areas.
  value id = c.call(xlSheetId, {});
  EXPECT_EQ(id.kind, value::reference);
  EXPECT_EQ(id.sheet, xl.active_sheet());
  EXPECT_TRUE(id.areas.empty());
  xl.activate(s2);
  EXPECT_EQ(c.call(xlSheetId, {}).sheet, s2);

  // Alerts are recorded; a text beyond 255 units is refused as Excel refuses it.
  EXPECT_EQ(c.call(xlcAlert, {text("Careful"), value::of_int(3)}), value::of_bool(true));
  // The 256-unit text is refused and not recorded, so the log keeps exactly one alert.
  EXPECT_EQ(c.call(xlcAlert, {value::of_text(std::u16string(256, u'x')), value::of_int(3)}),
            err(xlerrValue));
  ASSERT_EQ(xl.alerts().size(), 1u);
  EXPECT_EQ(xl.alerts()[0].text, u"Careful");
  EXPECT_EQ(xl.alerts()[0].type, 3);

  // Menus: found by name without '&' and case, added before a named menu, deleted.
  EXPECT_EQ(c.call(xlfGetBar, {value::of_int(10), text("&help"), value::of_int(0)}), num(9));
  EXPECT_EQ(c.call(xlfGetBar, {value::of_int(10), text("Mine"), value::of_int(0)}), err(xlerrNA));
  // Two rows of five columns: the first row names the menu and the second describes its item. The
  // menu goes before the one named in the third argument, so Mine takes position 9 and Help moves
  // to index 9.
  value table = value::range(2, 5, {text("Mine"), text(""), text(""), text("status"), text(""),
                                    text("&Go"), text("fGo"), text(""), text("go"), text("")});
  EXPECT_EQ(c.call(xlfAddMenu, {num(10), table, text("Help")}), num(9));
  // A menu to insert before that is not on the bar is refused with #VALUE!, and nothing is added.
  EXPECT_EQ(c.call(xlfAddMenu, {num(10), table, text("Nothing")}), err(xlerrValue));
  ASSERT_EQ(xl.menu_bar().size(), 10u);
  EXPECT_EQ(xl.menu_bar()[8].name, u"Mine");
  EXPECT_EQ(xl.menu_bar()[9].name, u"Help");
  // The stored rows include the name row, so rows[1] is the item and column 1 holds its second
  // cell.
  ASSERT_EQ(xl.menu_bar()[8].rows.size(), 2u);
  EXPECT_EQ(xl.menu_bar()[8].rows[1][1], text("fGo"));
  EXPECT_EQ(c.call(xlfDeleteMenu, {num(10), text("MINE")}), value::of_bool(true));
  // The menu is already gone, so deleting it again answers #VALUE!.
  EXPECT_EQ(c.call(xlfDeleteMenu, {num(10), text("Mine")}), err(xlerrValue));
  EXPECT_EQ(xl.menu_bar().size(), 9u);
  // Switching the names keeps the positions: index 8 is Help again after the delete.
  xl.use_japanese_menus();
  EXPECT_EQ(xl.menu_bar()[8].name, u"ヘルプ");
}

}  // namespace

// ---- DIALOG.BOX ----

namespace dialogs {

using tv::excel::dialog_step;

// A dialog with a number box (2), a reference box (3), an int box (4), a list box (5) over the
// list "Methods", an OK button (6), a cancel button (7) and a help button (8); focus on item 3.
value definition(const char *list_name = "Methods", double first_code = 5, int columns = 7) {
  // Row 0 is the dialog's own row: its title is in column 5 and its focus item in column 6. Rows 1
  // to 8 are items 1 to 8, and column 6 holds each item's starting value. The parameters make
  // faulty definitions: another list name, another code for item 1, or fewer columns.
  value n;  // nil
  std::vector<std::vector<value>> rows = {
      {text("help!1"), n, n, num(300), num(200), text("Title"), num(3)},
      {num(first_code), text("10"), text("06"), n, n, text("Label"), n},
      {text("8"), num(10), num(40), num(100), n, n, num(1.5)},
      {text("10"), num(10), num(60), num(100), n, n, text("A1")},
      {text("7"), num(10), num(80), num(100), n, n, n},
      {text("15"), num(10), num(100), num(100), num(40), text(list_name), num(1)},
      {text("3"), num(10), num(150), num(60), n, text("&OK"), n},
      {text("2"), num(80), num(150), num(60), n, text("E&xit"), n},
      {text("24"), num(150), num(150), num(60), n, text("&Help"), n},
  };
  std::vector<value> cells;
  // Only the first columns cells of each row are taken, so columns = 6 drops the value column from
  // every row.
  for (auto &r : rows) cells.insert(cells.end(), r.begin(), r.begin() + columns);
  return value::range(int(rows.size()), columns, cells);
}

// press is the item pressed to end the showing; typed lists item numbers with what is entered into
// each before the press.
dialog_step step(int press, std::vector<std::pair<int, value>> typed = {}) {
  dialog_step s;
  s.press = press;
  s.typed = std::move(typed);
  return s;
}

}  // namespace dialogs

TEST_F(Workbook, DialogBoxRecordsEachShowingAndAnswersFromTheScript) {
  using namespace dialogs;
  // The list box reads its entries from the name Methods, which therefore must exist before the
  // dialog is shown.
  c.call(xlfSetName, {text("Methods"), value::range(3, 1, {text("a"), text("b"), text("c")})});
  // One step is consumed per DIALOG.BOX call, in order; five calls below use all five.
  xl.script_dialog({step(6, {{2, text("2.5")}, {3, text("B2:C3")}, {4, num(4)}, {5, num(3)}}),
                    step(7, {{2, num(9)}}), step(dialog_step::esc), step(dialog_step::cannot_show),
                    step(6, {{2, text("")}})});
  value def = definition();

  // OK: the definition with what was typed in column 6 and the button in row 0.
  value answer = c.call(xlfDialogBox, {def});
  value expected = def;
  // The answer is laid out row by row, 7 cells a row, so item r's value is cells[r * 7 + 6]. The
  // pressed button, 6, goes into row 0. The text "2.5" typed into the number box comes back as the
  // number 2.5, while the reference box keeps its text.
  expected.cells[0 * 7 + 6] = num(6);
  expected.cells[2 * 7 + 6] = num(2.5);
  expected.cells[3 * 7 + 6] = text("B2:C3");
  expected.cells[4 * 7 + 6] = num(4);
  expected.cells[5 * 7 + 6] = num(3);
  EXPECT_EQ(answer, expected) << describe(answer);
  // A cancel button and Esc answer FALSE; a dialog that cannot be shown #VALUE!.
  EXPECT_EQ(c.call(xlfDialogBox, {def}), value::of_bool(false));
  EXPECT_EQ(c.call(xlfDialogBox, {def}), value::of_bool(false));
  EXPECT_EQ(c.call(xlfDialogBox, {def}), err(xlerrValue));
  // An emptied number box answers nothing in its cell.
  answer = c.call(xlfDialogBox, {def});
  ASSERT_EQ(answer.kind, value::multi);
  EXPECT_EQ(answer.cells[2 * 7 + 6], value());
  EXPECT_EQ(xl.dialog_steps_left(), 0u);

  // Each of the five showings is recorded, the one that could not be shown included. The records
  // hold the definition's starting values, not what was typed.
  ASSERT_EQ(xl.dialogs().size(), 5u);
  for (const auto &d : xl.dialogs()) {
    EXPECT_EQ(d.title, u"Title");
    EXPECT_EQ(d.focus, 3);
    EXPECT_EQ(d.field(2), num(1.5));
    EXPECT_EQ(d.field(3), text("A1"));
    EXPECT_EQ(d.definition, def);
  }
}

TEST_F(Workbook, DialogBoxRefusesWhatExcelWouldNotShowOrTake) {
  using namespace dialogs;
  c.call(xlfSetName, {text("Methods"), value::range(2, 1, {text("a"), text("b")})});
  struct row {
    const char *shows;
    value def;
    std::vector<dialog_step> script;
    value answer;
  } cases[] = {
      {"six columns", definition("Methods", 5, 6), {}, err(xlerrValue)},
      {"an unknown item code", definition("Methods", 99), {}, err(xlerrValue)},
      {"a list box naming no list", definition("Nothing"), {}, err(xlerrValue)},
      {"a text that is no number in a number box", definition(), {step(6, {{2, text("abc")}})},
       value::of_bool(false)},
      {"a fraction in an int box", definition(), {step(6, {{4, num(1.5)}})}, value::of_bool(false)},
      {"a choice beyond the list", definition(), {step(6, {{5, num(3)}})}, value::of_bool(false)},
      {"typing into a static text", definition(), {step(6, {{1, text("x")}})},
       value::of_bool(false)},
      {"pressing a static text", definition(), {step(1)}, value::of_bool(false)},
      {"a showing with no step left", definition(), {}, value::of_bool(false)},
  };
  for (row &r : cases) {
    xl.script_dialog(r.script);
    // Malformed definitions answer #VALUE! without using the script. Bad input, pressing a static
    // text, or running out of steps answers FALSE.
    EXPECT_EQ(c.call(xlfDialogBox, {r.def}), r.answer) << r.shows;
    // Each case must record exactly one fault. Forgetting it lets the next case count from zero,
    // and keeps TearDown from reporting it.
    EXPECT_EQ(xl.faults().size(), 1u) << r.shows;
    xl.forget_faults();
  }
}
