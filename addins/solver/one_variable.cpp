// The one-variable commands: fNLEq1 finds a zero with the core library's _dfzero, fNLOpt1 a
// minimiser with _dfmin, one problem per row of a range whose columns 0 and 1 hold the interval
// and whose column 2 receives the answer. The worksheet is the function: a variable cell and a
// function-value cell whose formula depends on it.
#include <csetjmp>
#include <iterator>

#include "command_frame.h"
#include "one_variable.h"
#include "tarvex.h"

namespace tv::solver {

namespace {

// Items of both dialogs besides the four that every command over one variable cell opens with.
enum { item_compute = 10 };

constexpr int dialog_rows = 14;

struct one_variable_state {
  command_frame frame;
  XLOPER12 variable, function;  // resolved at each Compute, read by the callback
  // Saved fields.
  XCHAR variable_text[text_buffer_units] = {0};
  XCHAR function_text[text_buffer_units] = {0};
  XCHAR range_text[text_buffer_units] = {0};
  double tolerance = 1e-8;
};
one_variable_state nleq1, nlopt1;

// Rows 1 to 13, the same for both commands; row 0 is each command's own.
const dialog_row body_en[dialog_rows - 1] = {
    {{TV_COUNTED(u"14"), TV_COUNTED(u"18"), TV_COUNTED(u"06"), TV_COUNTED(u"564"),
      TV_COUNTED(u"168"), TV_COUNTED(u"Parameters"), nullptr}},
    {{TV_COUNTED(u"5"), TV_COUNTED(u"36"), TV_COUNTED(u"30"), nullptr, nullptr,
      TV_COUNTED(u"&Variable value cell :"), nullptr}},
    {{TV_COUNTED(u"10"), TV_COUNTED(u"292"), TV_COUNTED(u"26"), TV_COUNTED(u"272"), nullptr,
      nullptr, nullptr}},
    {{TV_COUNTED(u"5"), TV_COUNTED(u"36"), TV_COUNTED(u"68"), nullptr, nullptr,
      TV_COUNTED(u"&Function value cell :"), nullptr}},
    {{TV_COUNTED(u"10"), TV_COUNTED(u"292"), TV_COUNTED(u"64"), TV_COUNTED(u"272"), nullptr,
      nullptr, nullptr}},
    {{TV_COUNTED(u"5"), TV_COUNTED(u"36"), TV_COUNTED(u"106"), nullptr, nullptr,
      TV_COUNTED(u"Interval and output &range :"), nullptr}},
    {{TV_COUNTED(u"10"), TV_COUNTED(u"292"), TV_COUNTED(u"102"), TV_COUNTED(u"272"), nullptr,
      nullptr, nullptr}},
    {{TV_COUNTED(u"5"), TV_COUNTED(u"36"), TV_COUNTED(u"144"), nullptr, nullptr,
      TV_COUNTED(u"&Tolerance :"), nullptr}},
    {{TV_COUNTED(u"8"), TV_COUNTED(u"292"), TV_COUNTED(u"140"), TV_COUNTED(u"272"), nullptr,
      nullptr, nullptr}},
    {{TV_COUNTED(u"3"), TV_COUNTED(u"374"), TV_COUNTED(u"188"), TV_COUNTED(u"94"), nullptr,
      TV_COUNTED(u"&Compute"), nullptr}},
    {{TV_COUNTED(u"2"), TV_COUNTED(u"484"), TV_COUNTED(u"188"), TV_COUNTED(u"94"), nullptr,
      TV_COUNTED(u"E&xit"), nullptr}},
    {{TV_COUNTED(u"3"), TV_COUNTED(u"130"), TV_COUNTED(u"188"), TV_COUNTED(u"114"), nullptr,
      TV_COUNTED(u"&Save/Restore"), nullptr}},
    {{TV_COUNTED(u"24"), TV_COUNTED(u"20"), TV_COUNTED(u"188"), TV_COUNTED(u"94"), nullptr,
      TV_COUNTED(u"&Help"), nullptr}},
};

const dialog_row body_ja[dialog_rows - 1] = {
    {{TV_COUNTED(u"14"), TV_COUNTED(u"18"), TV_COUNTED(u"06"), TV_COUNTED(u"564"),
      TV_COUNTED(u"168"), TV_COUNTED(u"パラメータ"), nullptr}},
    {{TV_COUNTED(u"5"), TV_COUNTED(u"36"), TV_COUNTED(u"30"), nullptr, nullptr,
      TV_COUNTED(u"変数セル(&V)："), nullptr}},
    {{TV_COUNTED(u"10"), TV_COUNTED(u"292"), TV_COUNTED(u"26"), TV_COUNTED(u"272"), nullptr,
      nullptr, nullptr}},
    {{TV_COUNTED(u"5"), TV_COUNTED(u"36"), TV_COUNTED(u"68"), nullptr, nullptr,
      TV_COUNTED(u"関数値セル(&F)："), nullptr}},
    {{TV_COUNTED(u"10"), TV_COUNTED(u"292"), TV_COUNTED(u"64"), TV_COUNTED(u"272"), nullptr,
      nullptr, nullptr}},
    {{TV_COUNTED(u"5"), TV_COUNTED(u"36"), TV_COUNTED(u"106"), nullptr, nullptr,
      TV_COUNTED(u"探索区間および出力セル範囲(&R)："), nullptr}},
    {{TV_COUNTED(u"10"), TV_COUNTED(u"292"), TV_COUNTED(u"102"), TV_COUNTED(u"272"), nullptr,
      nullptr, nullptr}},
    {{TV_COUNTED(u"5"), TV_COUNTED(u"36"), TV_COUNTED(u"144"), nullptr, nullptr,
      TV_COUNTED(u"計算精度(&T)："), nullptr}},
    {{TV_COUNTED(u"8"), TV_COUNTED(u"292"), TV_COUNTED(u"140"), TV_COUNTED(u"272"), nullptr,
      nullptr, nullptr}},
    {{TV_COUNTED(u"3"), TV_COUNTED(u"360"), TV_COUNTED(u"188"), TV_COUNTED(u"108"), nullptr,
      TV_COUNTED(u"計算開始(&C)"), nullptr}},
    {{TV_COUNTED(u"2"), TV_COUNTED(u"484"), TV_COUNTED(u"188"), TV_COUNTED(u"94"), nullptr,
      TV_COUNTED(u"終了(&X)"), nullptr}},
    {{TV_COUNTED(u"3"), TV_COUNTED(u"130"), TV_COUNTED(u"188"), TV_COUNTED(u"114"), nullptr,
      TV_COUNTED(u"保存/読込(&S)"), nullptr}},
    {{TV_COUNTED(u"24"), TV_COUNTED(u"20"), TV_COUNTED(u"188"), TV_COUNTED(u"94"), nullptr,
      TV_COUNTED(u"ヘルプ(&H)"), nullptr}},
};

struct one_variable_tables {
  dialog_row en[dialog_rows], ja[dialog_rows];
};

one_variable_tables make_tables(const dialog_row &title_en, const dialog_row &title_ja) {
  one_variable_tables t;
  t.en[0] = title_en;
  t.ja[0] = title_ja;
  for (int i = 1; i < dialog_rows; ++i) {
    t.en[i] = body_en[i - 1];
    t.ja[i] = body_ja[i - 1];
  }
  return t;
}

const one_variable_tables nleq1_tables = make_tables(
    {{TV_HELP_EN(u"nleq1"), nullptr, nullptr, TV_COUNTED(u"602"), TV_COUNTED(u"222"),
      TV_COUNTED(u"General Nonlinear Equation"), nullptr}},
    {{TV_HELP_JA(u"nleq1"), nullptr, nullptr, TV_COUNTED(u"602"), TV_COUNTED(u"222"),
      TV_COUNTED(u"1変数非線形方程式"), nullptr}});

const one_variable_tables nlopt1_tables = make_tables(
    {{TV_HELP_EN(u"nlopt1"), nullptr, nullptr, TV_COUNTED(u"602"), TV_COUNTED(u"222"),
      TV_COUNTED(u"Univariate Nonlinear Optimization"), nullptr}},
    {{TV_HELP_JA(u"nlopt1"), nullptr, nullptr, TV_COUNTED(u"602"), TV_COUNTED(u"222"),
      TV_COUNTED(u"1変数非線形最適化"), nullptr}});

const param_entry nleq1_params[] = {
    {item_variable, param_text, nleq1.variable_text},
    {item_function, param_text, nleq1.function_text},
    {item_range, param_text, nleq1.range_text},
    {item_tolerance, param_number, &nleq1.tolerance},
};
const param_entry nlopt1_params[] = {
    {item_variable, param_text, nlopt1.variable_text},
    {item_function, param_text, nlopt1.function_text},
    {item_range, param_text, nlopt1.range_text},
    {item_tolerance, param_number, &nlopt1.tolerance},
};

double nleq1_func(double x) {
  return evaluate_scalar(nleq1.frame, &nleq1.variable, item_variable, &nleq1.function,
                         item_function, x);
}

double nlopt1_func(double x) {
  return evaluate_scalar(nlopt1.frame, &nlopt1.variable, item_variable, &nlopt1.function,
                         item_function, x);
}

// Compute's reads and checks, shared by both commands: 0, or the item refused (message shown).
int read_one_variable_fields(one_variable_state &s, const XLOPER12 *definition, XLOPER12 *range,
                             double *tol) {
  field_reads f{definition};
  read_scalar_fields(f, &s.variable, &s.function, range, tol);
  if (f.failed != 0) return refuse(f.failed);
  if (int item = check_scalar_fields(&s.variable, &s.function, range, 3, *tol)) return refuse(item);
  return 0;
}

int nleq1_compute(XLOPER12 *definition, int) {
  begin_compute();
  if (setjmp(nleq1.frame.jump) != 0) return callback_gave_up(nleq1.frame);
  XLOPER12 range;
  double tol;
  if (int item = read_one_variable_fields(nleq1, definition, &range, &tol)) return item;
  int rows = ref_rows(&range);
  for (int i = 0; i < rows; ++i) {
    double ends[2];
    int code = read_row_ends(&range, i, 2, ends, 2);
    if (code == conv_empty) break;
    if (code != conv_ok) continue;
    auto *dfzero = bind<decltype(&_dfzero)>(nleq1.frame, "_dfzero");
    if (dfzero == nullptr) return entry_not_found();
    double b = ends[0], c = ends[1];
    int info = 0;
    dfzero(nleq1_func, &b, &c, b, tol, tol, &info);
    // info 1 is an exact zero: f(b) = 0.
    if (info == 0 || info == 1)
      write_cell_number(&range, i, 2, b);
    else
      write_cell_error(&range, i, 2, xlerrNum);
  }
  return end_compute();
}

int nlopt1_compute(XLOPER12 *definition, int) {
  begin_compute();
  if (setjmp(nlopt1.frame.jump) != 0) return callback_gave_up(nlopt1.frame);
  XLOPER12 range;
  double tol;
  if (int item = read_one_variable_fields(nlopt1, definition, &range, &tol)) return item;
  int rows = ref_rows(&range);
  for (int i = 0; i < rows; ++i) {
    double ends[2];
    int code = read_row_ends(&range, i, 2, ends, 2);
    if (code == conv_empty) break;
    if (code != conv_ok) continue;
    auto *dfmin = bind<decltype(&_dfmin)>(nlopt1.frame, "_dfmin");
    if (dfmin == nullptr) return entry_not_found();
    write_cell_number(&range, i, 2, dfmin(ends[0], ends[1], nlopt1_func, tol));
  }
  return end_compute();
}

}  // namespace

const command_description nleq1_command = {
    &nleq1.frame,          nleq1_tables.en, nleq1_tables.ja,        dialog_rows,
    nullptr,               nullptr,         nleq1_params,           int(std::size(nleq1_params)),
    item_compute,          nleq1_compute,
};

const command_description nlopt1_command = {
    &nlopt1.frame,         nlopt1_tables.en, nlopt1_tables.ja,      dialog_rows,
    nullptr,               nullptr,          nlopt1_params,         int(std::size(nlopt1_params)),
    item_compute,          nlopt1_compute,
};

}  // namespace tv::solver
