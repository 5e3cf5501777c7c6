// The solver add-in in the stand-in Excel: the nine command registrations with their shortcuts,
// the menu as Excel receives it in English and Japanese, a second opening, removal (twice), the
// add-in manager's answers, and the entry points that do nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "capture.h"
#include "excel.h"

namespace {

using tv::excel::addin;
using tv::excel::excel;
using tv::excel::from_utf8;
using tv::excel::value;

// Converts a UTF-8 literal with from_utf8, so expected arguments compare with the UTF-16 text
// values the add-in hands to Excel.
value text(const char *s) { return value::of_text(from_utf8(s)); }

// The nine commands: name (procedure and function text), Ctrl shortcut, and the title of the
// dialog it shows in English and Japanese.
struct command {
  // The name serves as both procedure and function text in a registration, and press_shortcut
  // takes only the shortcut's first character.
  const char *name, *shortcut, *title_en, *title_ja;
};
// The order matters: registration i and SET.NAME deletion i are each matched against commands[i].
const command commands[] = {
    {"fNLEq1", "f", "General Nonlinear Equation", "1変数非線形方程式"},
    {"fNLEq", "n", "System of Nonlinear Equations", "非線形連立方程式"},
    {"fNLOpt1", "g", "Univariate Nonlinear Optimization", "1変数非線形最適化"},
    {"fNLOpt", "o", "Multivariate Nonlinear Optimization", "非線形最適化"},
    {"fNLLsq", "k", "Nonlinear Least Squares Approximation", "非線形最小二乗法"},
    {"fQuad", "h", "Quadrature (finite interval)", "数値積分 (有限区間)"},
    {"fQuad2", "2", "Quadrature (semi-infinite interval)", "数値積分 (半無限区間)"},
    {"fQuad3", "3", "Quadrature (infinite interval)", "数値積分 (無限区間)"},
    {"fODE", "i", "Initial Value Problem of Ordinary Differential Equations",
     "常微分方程式の初期値問題"},
};

// The menu rows: text, command, status-bar text, in English and in Japanese.
struct menu_line {
  // The command is empty for the title row and the separator, which start no command.
  const char *en, *command, *status_en, *ja, *status_ja;
};
// These are 11 rows: the title, five equation and optimization rows, the "-" separator and four
// quadrature and ODE rows, in the order ADD.MENU must receive them.
const menu_line menu_lines[] = {
    {"Tarvex Solver", "", "Tarvex Solver Add-In", "Tarvex ソルバー", "Tarvex ソルバー・アドイン"},
    {"&General Nonlinear Equation ...", "fNLEq1", "Solve a general nonlinear equation",
     "1変数非線形方程式(&G) ...", "1変数の非線形方程式を解く"},
    {"System of &Nonlinear Equations ...", "fNLEq", "Solve a system of nonlinear equations",
     "非線形連立方程式(&N) ...", "非線形連立方程式を解く"},
    {"&Univariate Nonlinear Optimization ...", "fNLOpt1",
     "Solve an univariate nonlinear optimization problem", "1変数非線形最適化(&U) ...",
     "1変数の非線形最適化問題を解く"},
    {"&Multivariate Nonlinear Optimization ...", "fNLOpt",
     "Solve a multivariate nonlinear optimization problem", "多変数非線形最適化(&M) ...",
     "多変数の非線形最適化問題を解く"},
    {"Nonlinear &Least Squares Approximation ...", "fNLLsq",
     "Solve a nonlinear least squares problem", "非線形最小二乗法(&L) ...",
     "非線形最小二乗問題を解く"},
    {"-", "", "", "-", ""},
    {"&Quadrature (Finite interval) ...", "fQuad", "Numerical quadrature (finite interval)",
     "数値積分(有限区間)(&Q) ...", "数値積分計算(有限区間)を行う"},
    {"Quadrature (&Semi-infinite interval) ...", "fQuad2",
     "Numerical quadrature (semi-infinite interval)", "数値積分(半無限区間)(&S) ...",
     "数値積分計算(半無限区間)を行う"},
    {"Quadrature (&Infinite interval) ...", "fQuad3", "Numerical quadrature (infinite interval)",
     "数値積分(無限区間)(&I) ...", "数値積分計算(無限区間)を行う"},
    {"&ODE ...", "fODE", "Initial value problem of ordinary differential equations",
     "常微分方程式(&O) ...", "常微分方程式の初期値問題を解く"},
};

std::vector<std::u16string> bar_names(const excel &xl) {
  std::vector<std::u16string> out;
  for (const auto &m : xl.menu_bar()) out.push_back(m.name);
  return out;
}

// Gives the nine menus of a bar without the add-in, with Help last; tests insert the solver menu
// at end() - 1.
std::vector<std::u16string> standard_bar(bool japanese) {
  if (japanese)
    return {u"ファイル", u"編集", u"表示", u"挿入", u"書式", u"ツール", u"データ", u"ウィンドウ",
            u"ヘルプ"};
  return {u"File", u"Edit", u"View", u"Insert", u"Format", u"Tools", u"Data", u"Window", u"Help"};
}

// The parameter is the language code, "en" or "ja".
class SolverAddin : public ::testing::TestWithParam<const char *> {};

TEST_P(SolverAddin, OpensWithNineCommandsAndItsMenuAndRemovesThem) {
  tvtest::scoped_language language(GetParam());
  // A first letter of 'j' selects the Japanese menus and titles throughout the test.
  bool japanese = GetParam()[0] == 'j';
  excel xl;
  if (japanese) xl.use_japanese_menus();
  addin a(xl, SOLVER_ADDIN);
  ASSERT_TRUE(a.loaded());
  a.hand_entry_point();
  EXPECT_EQ(a.auto_open(), 1);

  // The path, 9 registrations, GET.BAR and its answer released, ADD.MENU, the path released.
  std::vector<int> order;
  for (const auto &c : xl.calls()) order.push_back(c.xlfn);
  std::vector<int> expected_order = {xlGetName};
  expected_order.insert(expected_order.end(), 9, xlfRegister);
  expected_order.insert(expected_order.end(), {xlfGetBar, xlFree, xlfAddMenu, xlFree});
  // 1 + 9 + 4 gives 14 calls in all, and any extra or reordered call fails the comparison.
  EXPECT_EQ(order, expected_order);
  value path = text(a.path().c_str());
  auto registrations = xl.calls_of(xlfRegister);
  ASSERT_EQ(registrations.size(), 9u);
  for (std::size_t i = 0; i < 9; ++i) {
    const command &c = commands[i];
    // These are the eight arguments in REGISTER's order: module path, procedure, type text,
    // function text, an empty argument text, macro type "2" (a command, which is_command checks),
    // category and shortcut.
    std::vector<value> expected = {path,           text(c.name),          text("A"),
                                   text(c.name),   value::of_text(u""),   text("2"),
                                   text("Tarvex Solver"), text(c.shortcut)};
    EXPECT_EQ(registrations[i].args, expected) << c.name;
    const auto *r = xl.registered(from_utf8(c.name));
    ASSERT_NE(r, nullptr) << c.name;
    EXPECT_TRUE(r->is_command()) << c.name;
  }

  // GET.BAR asked for the menu of the language on the worksheet menu bar.
  const char *name = japanese ? "Tarvex ソルバー" : "Tarvex Solver";
  auto bar_questions = xl.calls_of(xlfGetBar);
  ASSERT_EQ(bar_questions.size(), 1u);
  // The same title is what DELETE.MENU later receives.
  EXPECT_EQ(bar_questions[0].args,
            (std::vector<value>{value::of_int(10), text(name), value::of_int(0)}));

  // ADD.MENU received the 11 x 5 table of the language, every cell a string, and Help's name.
  auto additions = xl.calls_of(xlfAddMenu);
  ASSERT_EQ(additions.size(), 1u);
  const auto &args = additions[0].args;
  ASSERT_EQ(args.size(), 3u);
  // The bar here is built with value::of, while GET.BAR's was built with value::of_int, and each
  // is expected in the form shown.
  EXPECT_EQ(args[0], value::of(10));
  EXPECT_EQ(args[2], text(japanese ? "ヘルプ" : "Help"));
  ASSERT_EQ(args[1].kind, value::multi);
  ASSERT_EQ(args[1].rows, 11);
  ASSERT_EQ(args[1].columns, 5);
  for (int i = 0; i < 11; ++i) {
    const menu_line &m = menu_lines[i];
    // Cells are row-major, five per row, so row i is cells 5*i to 5*i+4; for example the
    // separator, row 6, is cells 30 to 34.
    std::vector<value> row(args[1].cells.begin() + 5 * i, args[1].cells.begin() + 5 * i + 5);
    // Columns 3 and 5 must be empty text, not omitted values.
    std::vector<value> expected = {text(japanese ? m.ja : m.en), text(m.command), text(""),
                                   text(japanese ? m.status_ja : m.status_en), text("")};
    EXPECT_EQ(row, expected) << "menu row " << i;
  }

  // The menu stands before Help, and its rows are the table's.
  std::vector<std::u16string> bar = standard_bar(japanese);
  // Inserting before Help gives 10 names with the solver menu at index 8, which the next line
  // reads.
  bar.insert(bar.end() - 1, from_utf8(name));
  EXPECT_EQ(bar_names(xl), bar);
  EXPECT_EQ(xl.menu_bar()[8].rows.size(), 11u);

  // Each shortcut starts its command, which shows its dialog (Esc closes it); run by name, it
  // does the same.
  for (const command &c : commands) {
    // Each command is started twice, first by shortcut and then by name; forgetting calls and
    // dialogs first makes the count of one dialog refer to this start only.
    for (bool by_name : {false, true}) {
      xl.forget_calls();
      xl.forget_dialogs();
      // A single default step scripts exactly one showing, so the check of one dialog also proves
      // the command does not show it again.
      xl.script_dialog({tv::excel::dialog_step{}});
      int r = by_name ? xl.run_command(from_utf8(c.name)) : xl.press_shortcut(c.shortcut[0]);
      EXPECT_EQ(r, 1) << c.name;
      ASSERT_EQ(xl.dialogs().size(), 1u) << c.name;
      EXPECT_EQ(tv::excel::to_utf8(xl.dialogs()[0].title), japanese ? c.title_ja : c.title_en);
    }
  }

  // A second opening registers again and adds no second menu.
  xl.forget_calls();
  // A second opening still answers 1.
  EXPECT_EQ(a.auto_open(), 1);
  EXPECT_EQ(xl.calls_of(xlfRegister).size(), 9u);
  EXPECT_TRUE(xl.calls_of(xlfAddMenu).empty());
  // The bar must be identical to the one built above, so the menu appears once.
  EXPECT_EQ(bar_names(xl), bar);

  // Removal deletes the nine names and the menu.
  xl.forget_calls();
  EXPECT_EQ(a.auto_remove(), 1);
  // Each name is deleted by SET.NAME with the name as its only argument, in the order of commands.
  auto deletions = xl.calls_of(xlfSetName);
  ASSERT_EQ(deletions.size(), 9u);
  for (std::size_t i = 0; i < 9; ++i) {
    EXPECT_EQ(deletions[i].args, std::vector<value>{text(commands[i].name)});
    EXPECT_FALSE(xl.has_name(from_utf8(commands[i].name))) << commands[i].name;
  }
  auto menu_deletions = xl.calls_of(xlfDeleteMenu);
  ASSERT_EQ(menu_deletions.size(), 1u);
  EXPECT_EQ(menu_deletions[0].args, (std::vector<value>{value::of(10), text(name)}));
  EXPECT_EQ(bar_names(xl), standard_bar(japanese));
  // Running a name Excel no longer knows answers -1.
  EXPECT_EQ(xl.run_command(u"fNLEq"), -1);  // the name is gone

  // A second removal finds no menu and deletes nothing more.
  xl.forget_calls();
  // Removal answers 1 even when there is nothing left to remove.
  EXPECT_EQ(a.auto_remove(), 1);
  EXPECT_TRUE(xl.calls_of(xlfDeleteMenu).empty());
  EXPECT_EQ(bar_names(xl), standard_bar(japanese));

  EXPECT_EQ(xl.unreleased(), 0u);
  // gtest evaluates the streamed message only on failure, so front() is read only when faults is
  // non-empty.
  EXPECT_TRUE(xl.faults().empty()) << xl.faults().front();
}

// Runs the whole test once in English and once in Japanese.
INSTANTIATE_TEST_SUITE_P(Languages, SolverAddin, ::testing::Values("en", "ja"));

TEST(SolverAddinLanguage, IsFixedAtOpeningForTheMenu) {
  // Opened in Japanese, removed while the locale says English: the Japanese menu goes.
  excel xl;
  xl.use_japanese_menus();
  addin a(xl, SOLVER_ADDIN);
  a.hand_entry_point();
  {
    // The scope ends the Japanese locale before removal, so removal runs under English.
    tvtest::scoped_language ja("ja");
    a.auto_open();
  }
  tvtest::scoped_language en("en");
  // Ten menus show that opening added the solver menu.
  ASSERT_EQ(xl.menu_bar().size(), 10u);
  a.auto_remove();
  // The standard Japanese bar remains, so removal deleted the Japanese title chosen at opening,
  // not one read from the English locale now in force.
  EXPECT_EQ(bar_names(xl), standard_bar(true));
  EXPECT_EQ(xl.unreleased(), 0u);
}

TEST(SolverAddinOpen, RegistersNothingWithoutItsPath) {
  excel xl;
  addin a(xl, SOLVER_ADDIN);
  a.hand_entry_point();
  // With xlGetName failing, the single call below is that failed request: nothing is registered,
  // no menu is added, and opening still answers 1.
  xl.fail_call(xlGetName);
  EXPECT_EQ(a.auto_open(), 1);
  ASSERT_EQ(xl.calls().size(), 1u);
  EXPECT_EQ(xl.menu_bar().size(), 9u);
  EXPECT_EQ(xl.unreleased(), 0u);
}

TEST(SolverAddinOpen, ARefusedQuestionForTheMenuAddsNone) {
  tvtest::scoped_language en("en");
  excel xl;
  addin a(xl, SOLVER_ADDIN);
  a.hand_entry_point();
  // With GET.BAR refused, opening registers the commands but calls no ADD.MENU.
  xl.fail_call(xlfGetBar);
  EXPECT_EQ(a.auto_open(), 1);
  EXPECT_EQ(xl.calls_of(xlfRegister).size(), 9u);  // the commands are registered all the same
  EXPECT_TRUE(xl.calls_of(xlfAddMenu).empty());
  EXPECT_EQ(xl.unreleased(), 0u);
  EXPECT_TRUE(xl.faults().empty());
}

TEST(SolverAddinManager, AnswersTheLongNameForAction1Only) {
  struct row {
    const char *shows;
    const char *lang;
    value action;
    bool fail_coercion;
    value answer;
    // This is the answer's length in UTF-16 units: "Tarvex Solver" is 13, and "Tarvex ソルバー" is 7 +
    // 4 = 11.
    std::size_t units;
  } cases[] = {
      {"action 1", "en", value::of_int(1), false, text("Tarvex Solver"), 13},
      {"action 2", "en", value::of_int(2), false, value::of_error(xlerrValue), 0},
      {"action 1 as a number", "ja", value::of(1), false, text("Tarvex ソルバー"), 11},
      {"a failed coercion after a success", "ja", value::of_int(1), true,
       value::of_error(xlerrValue), 0},
      {"a text that is no number after a success", "en", value::of_text(u"x"), false,
       value::of_error(xlerrValue), 0},
      {"the locale read at this call", "en", value::of(1.0), false, text("Tarvex Solver"), 13},
      {"an omitted action", "en", value::omitted(), false, value::of_error(xlerrValue), 0},
  };
  // All cases share one Excel and one add-in and run in order, so "after a success" refers to the
  // case before.
  excel xl;
  addin a(xl, SOLVER_ADDIN);
  a.hand_entry_point();
  for (const row &r : cases) {
    tvtest::scoped_language language(r.lang);
    if (r.fail_coercion) xl.fail_call(xlCoerce);
    value got = a.manager_info(r.action);
    EXPECT_EQ(got, r.answer) << r.shows << ": " << describe(got);
    // The length is checked only when the answer is text.
    if (got.kind == value::text) {
      EXPECT_EQ(got.str.size(), r.units) << r.shows;
    }
  }
  // Every coercion the add-in asked for must request xltypeInt as its target type.
  for (const auto &c : xl.calls_of(xlCoerce)) EXPECT_EQ(c.args.at(1), value::of_int(xltypeInt));
  EXPECT_EQ(xl.unreleased(), 0u);
  EXPECT_TRUE(xl.faults().empty());
}

TEST(SolverAddinEntries, CloseAddRegisterAndFreeDoNothing) {
  excel xl;
  addin a(xl, SOLVER_ADDIN);
  a.hand_entry_point();
  EXPECT_EQ(a.auto_close(), 1);
  EXPECT_EQ(a.auto_add(), 1);
  // The exported symbols are looked up by name and cast to the XLOPER12 signatures the test calls
  // them through.
  auto reg = reinterpret_cast<LPXLOPER12 (*)(LPXLOPER12)>(a.symbol("xlAutoRegister12"));
  auto free12 = reinterpret_cast<void (*)(LPXLOPER12)>(a.symbol("xlAutoFree12"));
  ASSERT_NE(reg, nullptr);
  ASSERT_NE(free12, nullptr);
  // A zeroed XLOPER12 marked missing is passed to both entry points; registration answers nullptr,
  // and neither may call Excel.
  XLOPER12 name{};
  name.xltype = xltypeMissing;
  EXPECT_EQ(reg(&name), nullptr);
  free12(&name);
  EXPECT_TRUE(xl.calls().empty());
}

}  // namespace
