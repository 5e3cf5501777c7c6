// The one-variable commands: fNLEq1 finds a zero with the core library's _dfzero, fNLOpt1 a
// minimiser with _dfmin, one problem per row of a range whose columns 0 and 1 hold the interval
// and whose column 2 receives the answer. The worksheet is the function: a variable cell and a
// function-value cell whose formula depends on it.
#include <csetjmp>
#include <iterator>

#include "command_frame.h"
#include "dialog_layout.h"
#include "one_variable.h"
#include "tarvex.h"

namespace tv::solver {

namespace {

// Items of both dialogs.
enum {
  item_variable = 3,
  item_function = 5,
  item_range = 7,
  item_tolerance = 9,
  item_compute = 10,
};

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

// The dialog of both commands; row 0 is each command's own.
dialog_tables<dialog_rows> one_variable_tables(const dialog_item &title) {
  const dialog_item items[dialog_rows] = {
      title,
      group_item(TV_COUNTED(u"168")),
      label_item(TV_COUNTED(u"30"), TV_COUNTED(u"&Variable value cell :"),
                 TV_COUNTED(u"変数セル(&V)：")),
      reference_box_item(TV_COUNTED(u"26")),
      label_item(TV_COUNTED(u"68"), TV_COUNTED(u"&Function value cell :"),
                 TV_COUNTED(u"関数値セル(&F)：")),
      reference_box_item(TV_COUNTED(u"64")),
      label_item(TV_COUNTED(u"106"), TV_COUNTED(u"Interval and output &range :"),
                 TV_COUNTED(u"探索区間および出力セル範囲(&R)：")),
      reference_box_item(TV_COUNTED(u"102")),
      label_item(TV_COUNTED(u"144"), TV_COUNTED(u"&Tolerance :"), TV_COUNTED(u"計算精度(&T)：")),
      number_box_item(TV_COUNTED(u"140")),
      BUTTON_ITEMS(TV_COUNTED(u"188")),
  };
  return make_dialog_tables(items);
}

const dialog_tables<dialog_rows> nleq1_tables = one_variable_tables(
    title_item(TV_HELP_EN(u"nleq1"), TV_HELP_JA(u"nleq1"), TV_COUNTED(u"222"),
               TV_COUNTED(u"General Nonlinear Equation"), TV_COUNTED(u"1変数非線形方程式")));

const dialog_tables<dialog_rows> nlopt1_tables = one_variable_tables(
    title_item(TV_HELP_EN(u"nlopt1"), TV_HELP_JA(u"nlopt1"), TV_COUNTED(u"222"),
               TV_COUNTED(u"Univariate Nonlinear Optimization"), TV_COUNTED(u"1変数非線形最適化")));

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
  read_ref(f, item_variable, &s.variable);
  read_ref(f, item_function, &s.function);
  read_ref(f, item_range, range);
  read_number(f, item_tolerance, tol);
  if (f.failed != 0) return refuse(f.failed);
  if (ref_rows(&s.variable) < 1 || ref_columns(&s.variable) < 1) return refuse(item_variable);
  if (ref_rows(&s.function) < 1 || ref_columns(&s.function) < 1) return refuse(item_function);
  if (ref_rows(range) < 1 || ref_columns(range) < 3) return refuse(item_range);
  if (*tol < 0) return refuse(item_tolerance);
  return 0;
}

// The interval of row i: 0 both ends are numbers; 1 an end is empty (the run ends); 2 an end is
// something else (the row's answer is #VALUE!).
int read_interval(XLOPER12 *range, int i, double *a, double *b) {
  int code = read_cell_number(range, i, 0, a);
  if (code != conv_ok) return code;
  return read_cell_number(range, i, 1, b);
}

int nleq1_compute(XLOPER12 *definition, int) {
  begin_compute();
  if (setjmp(nleq1.frame.jump) != 0) return callback_gave_up(nleq1.frame);
  XLOPER12 range;
  double tol;
  if (int item = read_one_variable_fields(nleq1, definition, &range, &tol)) return item;
  int rows = ref_rows(&range);
  for (int i = 0; i < rows; ++i) {
    double b, c;
    int code = read_interval(&range, i, &b, &c);
    if (code == conv_empty) break;
    if (code == conv_other) {
      write_cell_error(&range, i, 2, xlerrValue);
      continue;
    }
    auto *dfzero = bind<decltype(&_dfzero)>(nleq1.frame, "_dfzero");
    if (dfzero == nullptr) return entry_not_found();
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
    double a, b;
    int code = read_interval(&range, i, &a, &b);
    if (code == conv_empty) break;
    if (code == conv_other) {
      write_cell_error(&range, i, 2, xlerrValue);
      continue;
    }
    auto *dfmin = bind<decltype(&_dfmin)>(nlopt1.frame, "_dfmin");
    if (dfmin == nullptr) return entry_not_found();
    write_cell_number(&range, i, 2, dfmin(a, b, nlopt1_func, tol));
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
