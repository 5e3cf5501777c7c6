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

// Items of both dialogs besides the four that every command over one variable cell opens with.
enum { item_compute = 10 };

constexpr int dialog_rows = 14;

scalar_command_state nleq1, nlopt1;

// The dialog of both commands; row 0 is each command's own.
dialog_tables<dialog_rows> one_variable_tables(const dialog_item &title) {
  const dialog_item items[dialog_rows] = {
      title,
      group_item(TV_COUNTED(u"168")),
      SCALAR_FIELD_ITEMS(TV_COUNTED(u"Interval and output &range :"),
                         TV_COUNTED(u"探索区間および出力セル範囲(&R)：")),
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

double nleq1_func(double x) { return evaluate_scalar(nleq1, x); }

double nlopt1_func(double x) { return evaluate_scalar(nlopt1, x); }

// Compute's reads and checks, shared by both commands: 0, or the item refused (message shown).
int read_one_variable_fields(scalar_command_state &s, const XLOPER12 *definition, XLOPER12 *range,
                             double *tol) {
  field_reads f{definition};
  read_scalar_fields(f, s, range, tol);
  if (f.failed != 0) return refuse(f.failed);
  if (int item = check_scalar_fields(s, range, 3, *tol)) return refuse(item);
  return 0;
}

int nleq1_compute(XLOPER12 *definition, int) {
  begin_compute();
  if (setjmp(nleq1.frame.jump) != 0) return callback_gave_up(nleq1.frame);
  XLOPER12 range;
  double tol;
  if (int item = read_one_variable_fields(nleq1, definition, &range, &tol)) return item;
  bool entry_found = for_each_row(&range, 2, 2, [&](int i, const double *ends) {
    auto *dfzero = bind<decltype(&_dfzero)>(nleq1.frame, "_dfzero");
    if (dfzero == nullptr) return false;
    double b = ends[0], c = ends[1];
    int info = 0;
    dfzero(nleq1_func, &b, &c, b, tol, tol, &info);
    // info 1 is an exact zero: f(b) = 0.
    write_cell_result(&range, i, 2, info == 0 || info == 1, b);
    return true;
  });
  return entry_found ? end_compute() : entry_not_found();
}

int nlopt1_compute(XLOPER12 *definition, int) {
  begin_compute();
  if (setjmp(nlopt1.frame.jump) != 0) return callback_gave_up(nlopt1.frame);
  XLOPER12 range;
  double tol;
  if (int item = read_one_variable_fields(nlopt1, definition, &range, &tol)) return item;
  bool entry_found = for_each_row(&range, 2, 2, [&](int i, const double *ends) {
    auto *dfmin = bind<decltype(&_dfmin)>(nlopt1.frame, "_dfmin");
    if (dfmin == nullptr) return false;
    write_cell_number(&range, i, 2, dfmin(ends[0], ends[1], nlopt1_func, tol));
    return true;
  });
  return entry_found ? end_compute() : entry_not_found();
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
