// The nine commands' dialogs cell by cell, in both languages: the type, x, y, width, height and
// text of every row as Excel is given it (the value column holds the fields, which each command's
// tests look at; an empty cell is nil), and the entries of their method lists.
#include <iterator>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "solver_command_fixture.h"

namespace {

using namespace solvertest;

// Columns 0 to 5 of a row from row 1 on ("" for an empty cell), with the text in English and in
// Japanese. fNLEq1 and fNLOpt1 share theirs.
struct table_row {
  // Every column is held as text. The test turns "" into a nil value, so a blank width or height
  // expects an empty cell, not a zero.
  const char *type, *x, *y, *width, *height, *text_en, *text_ja;
};

// Thirteen rows, so with row 0 the definition has 14. The index of a row in the definition is its
// dialog item: items 3, 5, 7 and 9 are the fields, and the Compute button is row 10, which is why
// both one-variable commands use wider_compute(10).
const table_row one_variable_rows[] = {
    {"14", "18", "06", "564", "168", "Parameters", "パラメータ"},
    {"5", "36", "30", "", "", "&Variable value cell :", "変数セル(&V)："},
    {"10", "292", "26", "272", "", "", ""},
    {"5", "36", "68", "", "", "&Function value cell :", "関数値セル(&F)："},
    {"10", "292", "64", "272", "", "", ""},
    {"5", "36", "106", "", "", "Interval and output &range :", "探索区間および出力セル範囲(&R)："},
    {"10", "292", "102", "272", "", "", ""},
    {"5", "36", "144", "", "", "&Tolerance :", "計算精度(&T)："},
    {"8", "292", "140", "272", "", "", ""},
    {"3", "374", "188", "94", "", "&Compute", "計算開始(&C)"},
    {"2", "484", "188", "94", "", "E&xit", "終了(&X)"},
    {"3", "130", "188", "114", "", "&Save/Restore", "保存/読込(&S)"},
    {"24", "20", "188", "94", "", "&Help", "ヘルプ(&H)"},
};
// Item 3 holds the variable count N. The list box is row 17, the two-part footnote is row 18, and
// Compute falls on row 19. The note's "*" and "**" point back to the labels of rows 8, 10 and 12.
const table_row nleq_rows[] = {
    {"14", "18", "06", "564", "348", "Parameters", "パラメータ"},
    {"5", "36", "30", "", "", "Number of variables &N (N > 1) :", "変数の数 &N (N > 1)："},
    {"7", "292", "26", "272", "", "", ""},
    {"5", "36", "68", "", "", "&Variable cells :", "変数セル範囲(&V)："},
    {"10", "292", "64", "272", "", "", ""},
    {"5", "36", "106", "", "", "&Function value cells :", "関数値セル範囲(&F)："},
    {"10", "292", "102", "272", "", "", ""},
    {"5", "36", "144", "", "", "&Jacobian cells * :", "(*) ヤコビ行列セル範囲(&J)："},
    {"10", "292", "140", "272", "", "", ""},
    {"5", "36", "182", "", "", "&Initial value cells ** :", "(**) 変数の初期値セル範囲(&I)："},
    {"10", "292", "178", "272", "", "", ""},
    {"5", "36", "220", "", "", "Output cell &range ** :", "(**) 出力セル範囲(&R)："},
    {"10", "292", "216", "272", "", "", ""},
    {"5", "36", "254", "", "", "&Tolerance :", "計算精度(&T)："},
    {"8", "292", "252", "272", "", "", ""},
    {"5", "36", "292", "", "", "&Program :", "使用プログラム(&P)："},
    {"15", "292", "288", "272", "48", "NLEq_ListBox1", "NLEq_ListBox1"},
    {"5", "36", "359", "", "", "* Used by Hybrj1    ** Assumed same as variable cells if blank",
     "(*) Hybrj1のときに必要    (**) 省略時変数セル範囲と同じとみなす"},
    {"3", "374", "384", "94", "", "&Compute", "計算開始(&C)"},
    {"2", "484", "384", "94", "", "E&xit", "終了(&X)"},
    {"3", "130", "384", "114", "", "&Save/Restore", "保存/読込(&S)"},
    {"24", "20", "384", "94", "", "&Help", "ヘルプ(&H)"},
};
// Same layout and positions as nleq_rows; only the labels and the footnote differ, with a third
// marker "***" on the tolerance label. Compute is again row 19.
const table_row nlopt_rows[] = {
    {"14", "18", "06", "564", "348", "Parameters", "パラメータ"},
    {"5", "36", "30", "", "", "Number of variables &N (N > 1) :", "変数の数 &N (N > 1)："},
    {"7", "292", "26", "272", "", "", ""},
    {"5", "36", "68", "", "", "&Variable cells :", "変数セル範囲(&V)："},
    {"10", "292", "64", "272", "", "", ""},
    {"5", "36", "106", "", "", "&Function value cell :", "関数値セル(&F)："},
    {"10", "292", "102", "272", "", "", ""},
    {"5", "36", "144", "", "", "&Derivative cells * :", "(*) 微分係数セル範囲(&D)："},
    {"10", "292", "140", "272", "", "", ""},
    {"5", "36", "182", "", "", "&Initial value cells ** :", "(**) 変数の初期値セル範囲(&I)："},
    {"10", "292", "178", "272", "", "", ""},
    {"5", "36", "220", "", "", "Output cell &range ** :", "(**) 出力セル範囲(&R)："},
    {"10", "292", "216", "272", "", "", ""},
    {"5", "36", "254", "", "", "&Tolerance *** :", "(***) 計算精度(&T)："},
    {"8", "292", "252", "272", "", "", ""},
    {"5", "36", "292", "", "", "&Program :", "使用プログラム(&P)："},
    {"15", "292", "288", "272", "48", "NLOpt_ListBox1", "NLOpt_ListBox1"},
    {"5", "36", "359", "", "",
     "* Mng only   ** Assumed same as variable cells if blank   *** Except for Optif0",
     "(*) Mngのときに必要   (**) 省略時変数セル範囲と同じ   (***) Optif0では無効"},
    {"3", "374", "384", "94", "", "&Compute", "計算開始(&C)"},
    {"2", "484", "384", "94", "", "E&xit", "終了(&X)"},
    {"3", "130", "384", "114", "", "&Save/Restore", "保存/読込(&S)"},
    {"24", "20", "384", "94", "", "&Help", "ヘルプ(&H)"},
};
// The two count boxes share one line, which adds a row: the list box is row 19, the footnote row
// 20, and Compute row 21. These are the rows the Japanese overrides in dialog_tables name.
const table_row nllsq_rows[] = {
    {"14", "18", "06", "564", "348", "Parameters", "パラメータ"},
    {"5", "36", "30", "", "", "# of functions &M (M >= N) :", "関数の数 &M (M >= N)："},
    {"7", "234", "26", "60", "", "", ""},
    {"5", "322", "30", "", "", "# of variables &N (N > 0) :", "変数の数 &N (N > 0)："},
    {"7", "498", "26", "60", "", "", ""},
    {"5", "36", "68", "", "", "&Variable cells :", "変数セル範囲(&V)："},
    {"10", "292", "64", "272", "", "", ""},
    {"5", "36", "106", "", "", "&Function value cells :", "関数値セル範囲(&F)："},
    {"10", "292", "102", "272", "", "", ""},
    {"5", "36", "144", "", "", "&Jacobian cells * :", "(*) ヤコビ行列セル範囲(&J)："},
    {"10", "292", "140", "272", "", "", ""},
    {"5", "36", "182", "", "", "&Initial value cells ** :", "(**) 変数の初期値セル範囲(&I)："},
    {"10", "292", "178", "272", "", "", ""},
    {"5", "36", "220", "", "", "Output cell &range ** :", "(**) 出力セル範囲(&R)："},
    {"10", "292", "216", "272", "", "", ""},
    {"5", "36", "254", "", "", "&Tolerance :", "計算精度(&T)："},
    {"8", "292", "252", "272", "", "", ""},
    {"5", "36", "292", "", "", "&Program :", "使用プログラム(&P)："},
    {"15", "292", "288", "272", "48", "NLLsq_ListBox1", "NLLsq_ListBox1"},
    {"5", "36", "359", "", "",
     "* Used for Lmder1 and N2g only    ** Assumed same as variable cells if blank",
     "(*) Lmder1およびN2gのときに必要   (**) 省略時変数セル範囲と同じとみなす"},
    {"3", "374", "384", "94", "", "&Compute", "計算開始(&C)"},
    {"2", "484", "384", "94", "", "E&xit", "終了(&X)"},
    {"3", "130", "384", "114", "", "&Save/Restore", "保存/読込(&S)"},
    {"24", "20", "384", "94", "", "&Help", "ヘルプ(&H)"},
};
// The list box here starts further left (x 222) and is wider (342) than in the other dialogs. The
// two parameter fields below it push Compute to row 17, the item the quadrature test in the
// command frame tests presses.
const table_row quad_rows[] = {
    {"14", "18", "06", "564", "310", "Parameters", "パラメータ"},
    {"5", "36", "30", "", "", "&Variable value cell :", "変数セル(&V)："},
    {"10", "292", "26", "272", "", "", ""},
    {"5", "36", "68", "", "", "&Function value cell :", "関数値セル(&F)："},
    {"10", "292", "64", "272", "", "", ""},
    {"5", "36", "106", "", "", "Interval and output &range :", "積分区間および出力セル範囲(&R)："},
    {"10", "292", "102", "272", "", "", ""},
    {"5", "36", "144", "", "", "&Tolerance :", "計算精度(&T)："},
    {"8", "292", "140", "272", "", "", ""},
    {"5", "36", "182", "", "", "&Program :", "使用プログラム(&P)："},
    {"15", "222", "176", "342", "48", "Quad_ListBox1", "Quad_ListBox1"},
    {"5", "36", "242", "", "", "Parameters", "パラメータ"},
    {"5", "36", "254", "", "", "c(Qawc) / α(Qaws) / ω(Qawo) :", "c(Qawc) / α(Qaws) / ω(Qawo)："},
    {"8", "292", "246", "272", "", "", ""},
    {"5", "36", "286", "", "", "Parameter β(Qaws) :", "パラメータ β(Qaws)："},
    {"8", "292", "282", "272", "", "", ""},
    {"3", "374", "326", "94", "", "&Compute", "計算開始(&C)"},
    {"2", "484", "326", "94", "", "E&xit", "終了(&X)"},
    {"3", "130", "326", "114", "", "&Save/Restore", "保存/読込(&S)"},
    {"24", "20", "326", "94", "", "&Help", "ヘルプ(&H)"},
};
// One parameter field (row 13) follows the list box (row 11), so Compute is row 14.
const table_row quad2_rows[] = {
    {"14", "18", "06", "564", "270", "Parameters", "パラメータ"},
    {"5", "36", "30", "", "", "&Variable value cell :", "変数セル(&V)："},
    {"10", "292", "26", "272", "", "", ""},
    {"5", "36", "68", "", "", "&Function value cell :", "関数値セル(&F)："},
    {"10", "292", "64", "272", "", "", ""},
    {"5", "36", "106", "", "", "Interval and output &range :", "積分区間および出力セル範囲(&R)："},
    {"10", "292", "102", "272", "", "", ""},
    {"5", "36", "144", "", "", "&Tolerance :", "計算精度(&T)："},
    {"8", "292", "140", "272", "", "", ""},
    {"5", "36", "182", "", "", "&Program :", "使用プログラム(&P)："},
    {"15", "292", "176", "272", "48", "Quad2_ListBox1", "Quad2_ListBox1"},
    {"5", "36", "246", "", "", "Parameter ω(Qawf, Deoint) :", "パラメータ ω(Qawf, Deoint)："},
    {"8", "292", "242", "272", "", "", ""},
    {"3", "374", "286", "94", "", "&Compute", "計算開始(&C)"},
    {"2", "484", "286", "94", "", "E&xit", "終了(&X)"},
    {"3", "130", "286", "114", "", "&Save/Restore", "保存/読込(&S)"},
    {"24", "20", "286", "94", "", "&Help", "ヘルプ(&H)"},
};
// No parameter fields: Compute directly follows the list box, at row 12.
const table_row quad3_rows[] = {
    {"14", "18", "06", "564", "236", "Parameters", "パラメータ"},
    {"5", "36", "30", "", "", "&Variable value cell :", "変数セル(&V)："},
    {"10", "292", "26", "272", "", "", ""},
    {"5", "36", "68", "", "", "&Function value cell :", "関数値セル(&F)："},
    {"10", "292", "64", "272", "", "", ""},
    {"5", "36", "106", "", "", "Output &range :", "出力セル範囲(&R)："},
    {"10", "292", "102", "272", "", "", ""},
    {"5", "36", "144", "", "", "&Tolerance :", "計算精度(&T)："},
    {"8", "292", "140", "272", "", "", ""},
    {"5", "36", "182", "", "", "&Program :", "使用プログラム(&P)："},
    {"15", "292", "176", "272", "48", "Quad3_ListBox1", "Quad3_ListBox1"},
    {"3", "374", "252", "94", "", "&Compute", "計算開始(&C)"},
    {"2", "484", "252", "94", "", "E&xit", "終了(&X)"},
    {"3", "130", "252", "114", "", "&Save/Restore", "保存/読込(&S)"},
    {"24", "20", "252", "94", "", "&Help", "ヘルプ(&H)"},
};
// Two note rows (16 and 17) sit between the list box (row 15) and Compute (row 18). The tolerance
// field here is at y 214, not 216 like the field rows above it.
const table_row ode_rows[] = {
    {"14", "18", "06", "564", "310", "Parameters", "パラメータ"},
    {"5", "36", "30", "", "",
     "# of dependent variables &N (> 0) :", "従属変数(yi)の数 &N (N > 0)："},
    {"7", "292", "26", "272", "", "", ""},
    {"5", "36", "68", "", "", "Independent &variable (t) cell :", "独立変数(t)セル(&V)："},
    {"10", "292", "64", "272", "", "", ""},
    {"5", "36", "106", "", "", "Dependent variable (&yi) cells :", "従属変数(yi)セル範囲(&Y)："},
    {"10", "292", "102", "272", "", "", ""},
    {"5", "36", "144", "", "",
     "&Differential equation (dyi/dt) cells :", "微分式(dyi/dt)セル範囲(&D)："},
    {"10", "292", "140", "272", "", "", ""},
    {"5", "36", "182", "", "",
     "Initial values and output &range * :", "(*) 初期値および出力セル範囲(&R)："},
    {"10", "292", "178", "272", "", "", ""},
    {"5", "36", "216", "", "", "&Tolerance :", "計算精度(&T)："},
    {"8", "292", "214", "272", "", "", ""},
    {"5", "36", "254", "", "", "&Program :", "使用プログラム(&P)："},
    {"15", "292", "250", "272", "48", "ODE_ListBox1", "ODE_ListBox1"},
    {"5", "36", "324", "", "", "ODE is defined as dyi/dt = f(t, y1, y2, ..., yN) (i = 1, ..., N)",
     "微分方程式を dyi/dt = f(t, y1, y2, ..., yN) (i = 1, ..., N) で表す"},
    {"5", "36", "348", "", "",
     "* Let t, y1, y2, ..., yN be one line and the first line gives the initial values",
     "(*) t, y1, y2, ..., yN を1行とし, 最初の行には初期値を与える"},
    {"3", "374", "380", "94", "", "&Compute", "計算開始(&C)"},
    {"2", "484", "380", "94", "", "E&xit", "終了(&X)"},
    {"3", "130", "380", "114", "", "&Save/Restore", "保存/読込(&S)"},
    {"24", "20", "380", "94", "", "&Help", "ヘルプ(&H)"},
};

// A cell that the Japanese dialog has otherwise: the wider Compute button, and the count boxes of
// the least-squares dialog moved to fit their labels.
struct japanese_cell {
  // row counts row 0 as the definition does, so it indexes the expected table directly; column 1
  // is x and column 3 is width.
  int row, column;
  // Replaces the expected text of that cell as a whole.
  const char *value;
};

// The method lists, defined under their names when the dialog is shown.
using entries = std::vector<const char *>;
// The trailing " *" is part of the entry. It matches the marker on the labels of rows 8 and 18 of
// nleq_rows.
const entries nleq_methods = {"Hybrd1", "Hybrj1 *", "Sos"};
// "Mng *" carries the marker that the nlopt footnote explains.
const entries nlopt_methods = {"Optif0", "Mnf", "Mng *", "Subplex"};
// Two entries are marked, matching the "Lmder1 and N2g" footnote of nllsq_rows.
const entries nllsq_methods = {"Lmdif1", "Lmder1 *", "N2f", "N2g *"};
// Ten entries, used for both languages. The Greek letters and the parentheses are part of the text
// the list must show.
const entries quad_methods = {"Qag",
                              "Qags",
                              "Defint",
                              "Qawc",
                              "Qaws ((x-a)^α (b-x)^β)",
                              "Qaws ((x-a)^α (b-x)^β ln(x-a))",
                              "Qaws ((x-a)^α (b-x)^β ln(b-x))",
                              "Qaws ((x-a)^α (b-x)^β ln(x-a) ln(b-x))",
                              "Qawo (cos(ωx))",
                              "Qawo (sin(ωx))"};
// Seven entries, shared by both languages.
const entries quad2_methods = {"Qagi [a, +inf]",
                               "Qagi [-inf, b]",
                               "Dehint [a, +inf]",
                               "Qawf [a, +inf] (cos(ωx))",
                               "Qawf [a, +inf] (sin(ωx))",
                               "Deoint [a, +inf] (cos(ωx))",
                               "Deoint [a, +inf] (sin(ωx))"};
// The shortest list, two entries, shared by both languages.
const entries quad3_methods = {"Qagi", "Deiint"};
// The only list whose entries differ by language; only the suffix of the two stiff-solver entries
// changes.
const entries ode_methods_en = {"Derkf",
                                "Dopri5",
                                "Dop853",
                                "Deabm",
                                "Debdf (for stiff equations)",
                                "Radau (for stiff equations)"};
// Same order and count as ode_methods_en, so index i names the same method in both lists.
const entries ode_methods_ja = {
    "Derkf", "Dopri5", "Dop853", "Deabm", "Debdf (スティフ方程式用)", "Radau (スティフ方程式用)"};

// Row 0 describes the dialog: the help reference of its topic, its size (602 wide) and its title.
// A dialog with a method list names it in the list box's text.
struct dialog_table {
  // command is the entry point run by name, topic goes into help_reference, height is row 0 column
  // 4, and the titles are row 0 column 5.
  const char *command, *topic, *height, *title_en, *title_ja;
  // Points at a table of row_count - 1 entries, since row 0 is built from the fields above.
  const table_row *rows;  // rows 1 on
  // Set by ROWS as the array size plus one.
  std::size_t row_count;  // with row 0
  // Applied only when the language is Japanese, after the expected table is built.
  std::vector<japanese_cell> japanese;
  // When this is null, the test checks that no name is defined at all and stops after the cells.
  const char *list = nullptr;  // none for the commands over one interval per row
  // Left empty for the two commands without a list; otherwise compared entry by entry against the
  // defined name's cells.
  entries methods_en = {}, methods_ja = {};
};
// Lets gtest print a parameter by its command name instead of dumping the struct's bytes.
void PrintTo(const dialog_table &t, std::ostream *os) { *os << t.command; }

// In Japanese the Compute button of the given row moves from x 374 to 360 and widens from 94 to
// 108.
std::vector<japanese_cell> wider_compute(int row) { return {{row, 1, "360"}, {row, 3, "108"}}; }

// Expands to two initializers, the row array and its length plus one, so row_count always includes
// row 0. The argument must be an array, not a pointer, for std::size.
#define ROWS(table) table, std::size(table) + 1
// Nine commands, each run in both languages by the instantiation below, giving 18 tests.
const dialog_table dialog_tables[] = {
    {"fNLEq1", "nleq1", "222", "General Nonlinear Equation", "1変数非線形方程式",
     ROWS(one_variable_rows), wider_compute(10)},
    {"fNLOpt1", "nlopt1", "222", "Univariate Nonlinear Optimization", "1変数非線形最適化",
     ROWS(one_variable_rows), wider_compute(10)},
    {"fNLEq", "nleq", "420", "System of Nonlinear Equations", "非線形連立方程式", ROWS(nleq_rows),
     wider_compute(19), "NLEq_ListBox1", nleq_methods, nleq_methods},
    {"fNLOpt", "nlopt", "420", "Multivariate Nonlinear Optimization", "非線形最適化",
     ROWS(nlopt_rows), wider_compute(19), "NLOpt_ListBox1", nlopt_methods, nlopt_methods},
    {"fNLLsq",
     "nllsq",
     "420",
     "Nonlinear Least Squares Approximation",
     "非線形最小二乗法",
     ROWS(nllsq_rows),
     // The count boxes and the label between them move in Japanese.
     {{3, 1, "214"}, {4, 1, "292"}, {5, 1, "464"}, {21, 1, "360"}, {21, 3, "108"}},
     "NLLsq_ListBox1",
     nllsq_methods,
     nllsq_methods},
    {"fQuad", "quad", "360", "Quadrature (finite interval)", "数値積分 (有限区間)", ROWS(quad_rows),
     wider_compute(17), "Quad_ListBox1", quad_methods, quad_methods},
    {"fQuad2", "quad2", "320", "Quadrature (semi-infinite interval)", "数値積分 (半無限区間)",
     ROWS(quad2_rows), wider_compute(14), "Quad2_ListBox1", quad2_methods, quad2_methods},
    {"fQuad3", "quad3", "284", "Quadrature (infinite interval)", "数値積分 (無限区間)",
     ROWS(quad3_rows), wider_compute(12), "Quad3_ListBox1", quad3_methods, quad3_methods},
    {"fODE", "ode", "414", "Initial Value Problem of Ordinary Differential Equations",
     "常微分方程式の初期値問題", ROWS(ode_rows), wider_compute(18), "ODE_ListBox1", ode_methods_en,
     ode_methods_ja},
};
#undef ROWS

// The help reference of a topic: the documentation site, then the topic's page in the language.
std::string help_reference(const char *topic, bool japanese) {
  // Japanese inserts "/jp" before the document path; both forms end with the topic and "!1".
  return std::string("https://www.tarvex.org") +
         (japanese ? "/jp/document/tarvex-solver-" : "/document/tarvex-solver-") + topic + "!1";
}

// The parameter pairs one table with a language code; the fixture supplies open, run and xl.
class DialogTables : public SolverCommand,
                     public ::testing::WithParamInterface<std::tuple<dialog_table, const char *>> {
};

// Builds the expected six text columns of every row, runs the command to its first dialog, then
// compares the definition cell by cell and the defined method list entry by entry.
TEST_P(DialogTables, ShowEveryCellOfEveryRowAndDefineTheirMethodLists) {
  const dialog_table &t = std::get<0>(GetParam());
  const char *lang = std::get<1>(GetParam());
  // Only the first letter is tested: "ja" selects Japanese, and any other code takes the English
  // texts.
  bool ja = lang[0] == 'j';
  // The expected table: rows x 6 texts.
  std::vector<std::vector<std::string>> expected = {
      {help_reference(t.topic, ja), "", "", "602", t.height, ja ? t.title_ja : t.title_en}};
  // Starts at 1 because row 0 is already in place; table row i - 1 becomes definition row i.
  for (std::size_t i = 1; i < t.row_count; ++i) {
    const table_row &r = t.rows[i - 1];
    expected.push_back({r.type, r.x, r.y, r.width, r.height, ja ? r.text_ja : r.text_en});
  }
  // Overrides come last, so they win over the row texts; they are indexed by definition row, e.g.
  // {21, 3, "108"} sets the Compute width of the least-squares dialog.
  if (ja) {
    for (const japanese_cell &c : t.japanese)
      expected[std::size_t(c.row)][std::size_t(c.column)] = c.value;
  }

  // The language is set before the run, since the dialog texts are chosen by it.
  open(lang);
  // Escape at the first dialog means no Compute runs, so the one recorded definition and any name
  // defined before showing it are all that is checked.
  run(from_utf8(t.command), {press(dialog_step::esc)});
  ASSERT_EQ(xl.dialogs().size(), 1u);
  const value &d = xl.dialogs()[0].definition;
  // Seven columns are required, but only columns 0 to 5 are compared; column 6 holds the fields.
  ASSERT_EQ(d.rows, int(t.row_count));
  ASSERT_EQ(d.columns, 7);
  for (std::size_t i = 0; i < t.row_count; ++i) {
    for (std::size_t j = 0; j < 6; ++j) {
      const std::string &want = expected[i][j];
      // Cells are stored row by row, seven to a row. For example, row 10 column 1 (Compute's x) is
      // cells[71].
      const value &shown = d.cells[i * 7 + j];
      // An empty expected string must be a nil cell; an empty text value would fail here.
      EXPECT_EQ(shown, want.empty() ? value() : text(want.c_str()))
          << "row " << i << ", column " << j << ": " << describe(shown);
    }
  }

  // The list, n x 1, under the name its list box shows.
  auto names = xl.calls_of(xlfSetName);
  // A command without a list must not define any name.
  if (t.list == nullptr) {
    EXPECT_TRUE(names.empty());
    return;
  }
  // Exactly one name is defined, the list box's own.
  ASSERT_EQ(names.size(), 1u);
  EXPECT_EQ(names[0].args[0], text(t.list));
  // Only ODE picks a different list for Japanese; the others pass the same entries twice.
  const entries &methods = ja ? t.methods_ja : t.methods_en;
  const value &list = names[0].args[1];
  // The list must be a single column with one row per method.
  ASSERT_EQ(list.rows, int(methods.size()));
  ASSERT_EQ(list.columns, 1);
  for (std::size_t i = 0; i < methods.size(); ++i)
    EXPECT_EQ(list.cells[i], text(methods[i]))
        << "method " << i + 1 << ": " << describe(list.cells[i]);
}

// Combine runs every table with both "en" and "ja".
INSTANTIATE_TEST_SUITE_P(Commands, DialogTables,
                         ::testing::Combine(::testing::ValuesIn(dialog_tables),
                                            ::testing::Values("en", "ja")),
                         [](const auto &info) {
                           // Test names take the form command_language, e.g. fQuad2_ja, which
                           // keeps them valid identifiers.
                           return std::string(std::get<0>(info.param).command) + "_" +
                                  std::get<1>(info.param);
                         });

}  // namespace
