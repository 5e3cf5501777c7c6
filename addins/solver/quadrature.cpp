// The quadrature commands: the worksheet's function-value cell integrated over its variable cell,
// one integral per row of a range. fQuad integrates over [a, b] (columns 0 and 1, the integral in
// column 2), fQuad2 over [a, +inf) or (-inf, b] (column 0, the integral in column 1), fQuad3 over
// the whole line (the same integral in column 0 of every row). The methods are the core library's
// _qag and _qagi and entries that other libraries may offer (solver_entries.h).
#include <csetjmp>
#include <cstdint>
#include <initializer_list>
#include <iterator>

#include "command_frame.h"
#include "dialog_layout.h"
#include "quadrature.h"
#include "solver_entries.h"
#include "tarvex.h"

namespace tv::solver {

namespace {

// Every adaptive method may cut its range into this many subintervals; the Fourier-integral
// methods also take Chebyshev moments of this many orders and integrate over at most this many
// cycles.
constexpr int quad_limit = 100;
constexpr int fourier_maxp1 = 21;
constexpr int fourier_limlst = 50;

// Items beside the four of every command over one variable cell.
enum { item_method = 11 };
enum { quad_item_weight1 = 14, quad_item_weight2 = 16, quad_item_compute = 17 };
enum { quad2_item_omega = 13, quad2_item_compute = 14 };
enum { quad3_item_compute = 12 };

struct quad_state {
  scalar_command_state s;
  // Saved fields besides the four of scalar_command_state.
  double method = 1;
  double weight1 = 1, weight2 = 1;  // c, alpha or omega, and beta (fQuad); omega (fQuad2)
};
quad_state quad, quad2, quad3;

double quad_func(double x) { return evaluate_scalar(quad.s, x); }
double quad2_func(double x) { return evaluate_scalar(quad2.s, x); }
double quad3_func(double x) { return evaluate_scalar(quad3.s, x); }

// ---- Workspace ----

// The arrays of the adaptive methods, taken once for all rows: 4 doubles and 2 ints per
// subinterval, 2 doubles and 1 int per cycle, 25 doubles per Chebyshev order.
struct quad_workspace {
  double *work;
  int lenw;
  int *iwork;
  int leniw;
};

// False when the pool refuses them.
bool take_quad_workspace(int limlst, int maxp1, quad_workspace *w) {
  std::int64_t lenw =
      2 * std::int64_t(limlst) + 4 * std::int64_t(quad_limit) + 25 * std::int64_t(maxp1);
  std::int64_t leniw = std::int64_t(limlst) + 2 * std::int64_t(quad_limit);
  w->work = pool_doubles(lenw);
  w->iwork = pool_ints(leniw);
  w->lenw = int(lenw);
  w->leniw = int(leniw);
  return w->work != nullptr && w->iwork != nullptr;
}

// One integral: *result when the method's info is 0, else *result is not an integral.
struct quad_outcome {
  double result = 0;
  int info = 0;
};

// The integral, or #NUM! when the method failed, into cell (row, column).
void write_integral(XLOPER12 *range, int row, int column, const quad_outcome &o) {
  write_cell_result(range, row, column, o.info == 0, o.result);
}

// A number field besides the tolerance: its item and where its value goes.
struct number_field {
  int item;
  double *value;
};

// Compute's reads and checks, shared by the three commands: the four fields of every command
// over one variable cell, the method and the weights, read in item order; then the checks, the
// range needing range_columns columns and the method lying in the list. 0, or the item refused
// (message shown).
int read_quad_fields(quad_state &q, const XLOPER12 *definition, int bound, int range_columns,
                     std::initializer_list<number_field> weights, XLOPER12 *range, double *tol,
                     int *method) {
  field_reads f{definition};
  read_scalar_fields(f, q.s, range, tol);
  read_int(f, item_method, method);
  for (const number_field &w : weights) read_number(f, w.item, w.value);
  if (f.failed != 0) return refuse(f.failed);
  if (int item = check_scalar_fields(q.s, range, range_columns, *tol)) return refuse(item);
  if (*method < 1 || *method > bound) return refuse(item_method);
  return 0;
}

// ---- fQuad: [a, b] ----

// The methods of the list, in its order: the entry, and the weight it is given.
const char *const quad_entries[] = {"_qag",  "_qags", "_defint", "_qawc", "_qaws",
                                    "_qaws", "_qaws", "_qaws",   "_qawo", "_qawo"};

// Integrates over [a, b] with the method; false when the library lacks its entry.
bool integrate_finite(int method, double a, double b, double tol, double weight1, double weight2,
                      const quad_workspace &w, quad_outcome *o) {
  void *entry = bind_entry(quad.s.frame, quad_entries[method - 1]);
  if (entry == nullptr) return false;
  double abserr;
  int neval, last;
  switch (method) {
    case 1:
      reinterpret_cast<decltype(&_qag)>(entry)(quad_func, a, b, tol, tol, 1, quad_limit, &o->result,
                                               &abserr, &neval, &last, w.work, w.lenw, w.iwork,
                                               &o->info);
      break;
    case 2:
      reinterpret_cast<decltype(&_qags)>(entry)(quad_func, a, b, tol, tol, quad_limit, &o->result,
                                                &abserr, &neval, &last, w.work, w.lenw, w.iwork,
                                                &o->info);
      break;
    case 3:
      reinterpret_cast<decltype(&_defint)>(entry)(quad_func, a, b, tol, 0, &o->result, &neval,
                                                  &o->info);
      break;
    case 4:
      reinterpret_cast<decltype(&_qawc)>(entry)(quad_func, a, b, weight1, tol, tol, quad_limit,
                                                &o->result, &abserr, &neval, &last, w.work, w.lenw,
                                                w.iwork, &o->info);
      break;
    case 5:
    case 6:
    case 7:
    case 8:
      reinterpret_cast<decltype(&_qaws)>(entry)(quad_func, a, b, weight1, weight2, method - 4, tol,
                                                tol, quad_limit, &o->result, &abserr, &neval, &last,
                                                w.work, w.lenw, w.iwork, &o->info);
      break;
    default:
      reinterpret_cast<decltype(&_qawo)>(entry)(
          quad_func, a, b, weight1, method - 8, tol, tol, quad_limit, fourier_maxp1, &o->result,
          &abserr, &neval, &last, w.work, w.lenw, w.iwork, w.leniw, &o->info);
      break;
  }
  return true;
}

int quad_compute(XLOPER12 *definition, int bound) {
  begin_compute();
  if (setjmp(quad.s.frame.jump) != 0) return callback_gave_up(quad.s.frame);
  XLOPER12 range;
  double tol, weight1, weight2;
  int method;
  if (int item = read_quad_fields(quad, definition, bound, 3,
                                  {{quad_item_weight1, &weight1}, {quad_item_weight2, &weight2}},
                                  &range, &tol, &method))
    return item;

  bool oscillatory = method >= 9;
  quad_workspace w;
  if (!take_quad_workspace(0, oscillatory ? fourier_maxp1 : 0, &w)) return no_memory();
  bool entry_found = for_each_row(&range, 2, 2, [&](int i, const double *ends) {
    quad_outcome o;
    if (!integrate_finite(method, ends[0], ends[1], tol, weight1, weight2, w, &o)) return false;
    write_integral(&range, i, 2, o);
    return true;
  });
  return entry_found ? end_compute() : entry_not_found();
}

// ---- fQuad2: [a, +inf) or (-inf, b] ----

// Integrates from the finite end `end` with the method; false when the library lacks its entry.
bool integrate_half_line(int method, double end, double tol, double omega, const quad_workspace &w,
                         quad_outcome *o) {
  static const char *const entries[] = {"_qagi", "_qagi",   "_dehint", "_qawf",
                                        "_qawf", "_deoint", "_deoint"};
  void *entry = bind_entry(quad2.s.frame, entries[method - 1]);
  if (entry == nullptr) return false;
  double abserr;
  int neval, last;
  switch (method) {
    case 1:
    case 2:
      reinterpret_cast<decltype(&_qagi)>(entry)(quad2_func, end, method == 1 ? 1 : -1, tol, tol,
                                                quad_limit, &o->result, &abserr, &neval, &last,
                                                w.work, w.lenw, w.iwork, &o->info);
      break;
    case 3:
      reinterpret_cast<decltype(&_dehint)>(entry)(quad2_func, end, tol, &o->result, &abserr, &neval,
                                                  &o->info);
      break;
    case 4:
    case 5:
      reinterpret_cast<decltype(&_qawf)>(entry)(
          quad2_func, end, omega, method - 3, tol, fourier_limlst, quad_limit, fourier_maxp1,
          &o->result, &abserr, &neval, &last, w.work, w.lenw, w.iwork, w.leniw, &o->info);
      break;
    default:
      reinterpret_cast<decltype(&_deoint)>(entry)(quad2_func, end, omega, method - 6, tol,
                                                  &o->result, &abserr, &neval, &o->info);
      break;
  }
  return true;
}

int quad2_compute(XLOPER12 *definition, int bound) {
  begin_compute();
  if (setjmp(quad2.s.frame.jump) != 0) return callback_gave_up(quad2.s.frame);
  XLOPER12 range;
  double tol, omega;
  int method;
  if (int item = read_quad_fields(quad2, definition, bound, 2, {{quad2_item_omega, &omega}}, &range,
                                  &tol, &method))
    return item;

  bool fourier = method == 4 || method == 5;
  quad_workspace w;
  if (!take_quad_workspace(fourier ? fourier_limlst : 0, fourier ? fourier_maxp1 : 0, &w))
    return no_memory();
  bool entry_found = for_each_row(&range, 1, 1, [&](int i, const double *end) {
    quad_outcome o;
    if (!integrate_half_line(method, end[0], tol, omega, w, &o)) return false;
    write_integral(&range, i, 1, o);
    return true;
  });
  return entry_found ? end_compute() : entry_not_found();
}

// ---- fQuad3: the whole line ----

// False when the library lacks the method's entry.
bool integrate_line(int method, double tol, const quad_workspace &w, quad_outcome *o) {
  void *entry = bind_entry(quad3.s.frame, method == 1 ? "_qagi" : "_deiint");
  if (entry == nullptr) return false;
  double abserr;
  int neval, last;
  if (method == 1)
    reinterpret_cast<decltype(&_qagi)>(entry)(quad3_func, 0.0, 2, tol, tol, quad_limit, &o->result,
                                              &abserr, &neval, &last, w.work, w.lenw, w.iwork,
                                              &o->info);
  else
    reinterpret_cast<decltype(&_deiint)>(entry)(quad3_func, tol, &o->result, &abserr, &o->info);
  return true;
}

int quad3_compute(XLOPER12 *definition, int bound) {
  begin_compute();
  if (setjmp(quad3.s.frame.jump) != 0) return callback_gave_up(quad3.s.frame);
  XLOPER12 range;
  double tol;
  int method;
  if (int item = read_quad_fields(quad3, definition, bound, 1, {}, &range, &tol, &method))
    return item;

  // The same arrays as _qagi has in fQuad2, sized from the limit passed.
  quad_workspace w;
  if (!take_quad_workspace(0, 0, &w)) return no_memory();
  int rows = ref_rows(&range);
  for (int i = 0; i < rows; ++i) {
    quad_outcome o;
    if (!integrate_line(method, tol, w, &o)) return entry_not_found();
    write_integral(&range, i, 0, o);
  }
  return end_compute();
}

// ---- Tables ----

constexpr int quad_rows = 21, quad2_rows = 18, quad3_rows = 16;

// Items 0 to 9 of the three dialogs: the title, the group box and the four fields that every
// command over one variable cell opens with.
#define QUAD_FIELD_ITEMS(topic, height, group_height, title_en, title_ja, range_en, range_ja) \
  title_item(TV_HELP_EN(topic), TV_HELP_JA(topic), TV_COUNTED(height), TV_COUNTED(title_en),  \
             TV_COUNTED(title_ja)),                                                           \
      group_item(TV_COUNTED(group_height)),                                                   \
      SCALAR_FIELD_ITEMS(TV_COUNTED(range_en), TV_COUNTED(range_ja))
dialog_item program_label_item() {
  return label_item(TV_COUNTED(u"182"), TV_COUNTED(u"&Program :"),
                    TV_COUNTED(u"使用プログラム(&P)："));
}

const dialog_item quad_items[quad_rows] = {
    QUAD_FIELD_ITEMS(u"quad", u"360", u"310", u"Quadrature (finite interval)",
                     u"数値積分 (有限区間)", u"Interval and output &range :",
                     u"積分区間および出力セル範囲(&R)："),
    program_label_item(),
    // A wider list than the others: its entries name the weights.
    {TV_COUNTED(u"15"), TV_COUNTED(u"222"), TV_COUNTED(u"176"), TV_COUNTED(u"342"),
     TV_COUNTED(u"48"), TV_COUNTED(u"Quad_ListBox1"), TV_COUNTED(u"Quad_ListBox1"), nullptr,
     nullptr, nullptr},
    label_item(TV_COUNTED(u"242"), TV_COUNTED(u"Parameters"), TV_COUNTED(u"パラメータ")),
    label_item(TV_COUNTED(u"254"), TV_COUNTED(u"c(Qawc) / α(Qaws) / ω(Qawo) :"),
               TV_COUNTED(u"c(Qawc) / α(Qaws) / ω(Qawo)：")),
    number_box_item(TV_COUNTED(u"246")),
    label_item(TV_COUNTED(u"286"), TV_COUNTED(u"Parameter β(Qaws) :"),
               TV_COUNTED(u"パラメータ β(Qaws)：")),
    number_box_item(TV_COUNTED(u"282")),
    BUTTON_ITEMS(TV_COUNTED(u"326")),
};
const dialog_item quad2_items[quad2_rows] = {
    QUAD_FIELD_ITEMS(u"quad2", u"320", u"270", u"Quadrature (semi-infinite interval)",
                     u"数値積分 (半無限区間)", u"Interval and output &range :",
                     u"積分区間および出力セル範囲(&R)："),
    program_label_item(),
    list_item(TV_COUNTED(u"176"), TV_COUNTED(u"Quad2_ListBox1")),
    label_item(TV_COUNTED(u"246"), TV_COUNTED(u"Parameter ω(Qawf, Deoint) :"),
               TV_COUNTED(u"パラメータ ω(Qawf, Deoint)：")),
    number_box_item(TV_COUNTED(u"242")),
    BUTTON_ITEMS(TV_COUNTED(u"286")),
};
const dialog_item quad3_items[quad3_rows] = {
    QUAD_FIELD_ITEMS(u"quad3", u"284", u"236", u"Quadrature (infinite interval)",
                     u"数値積分 (無限区間)", u"Output &range :", u"出力セル範囲(&R)："),
    program_label_item(),
    list_item(TV_COUNTED(u"176"), TV_COUNTED(u"Quad3_ListBox1")),
    BUTTON_ITEMS(TV_COUNTED(u"252")),
};
const dialog_tables<quad_rows> quad_tables = make_dialog_tables(quad_items);
const dialog_tables<quad2_rows> quad2_tables = make_dialog_tables(quad2_items);
const dialog_tables<quad3_rows> quad3_tables = make_dialog_tables(quad3_items);

// The method lists, the same in both languages.
const XCHAR *const quad_methods[] = {
    TV_COUNTED(u"Qag"),
    TV_COUNTED(u"Qags"),
    TV_COUNTED(u"Defint"),
    TV_COUNTED(u"Qawc"),
    TV_COUNTED(u"Qaws ((x-a)^α (b-x)^β)"),
    TV_COUNTED(u"Qaws ((x-a)^α (b-x)^β ln(x-a))"),
    TV_COUNTED(u"Qaws ((x-a)^α (b-x)^β ln(b-x))"),
    TV_COUNTED(u"Qaws ((x-a)^α (b-x)^β ln(x-a) ln(b-x))"),
    TV_COUNTED(u"Qawo (cos(ωx))"),
    TV_COUNTED(u"Qawo (sin(ωx))"),
};
const method_list quad_list = {TV_COUNTED(u"Quad_ListBox1"), quad_methods,
                               int(std::size(quad_methods))};
const XCHAR *const quad2_methods[] = {
    TV_COUNTED(u"Qagi [a, +inf]"),
    TV_COUNTED(u"Qagi [-inf, b]"),
    TV_COUNTED(u"Dehint [a, +inf]"),
    TV_COUNTED(u"Qawf [a, +inf] (cos(ωx))"),
    TV_COUNTED(u"Qawf [a, +inf] (sin(ωx))"),
    TV_COUNTED(u"Deoint [a, +inf] (cos(ωx))"),
    TV_COUNTED(u"Deoint [a, +inf] (sin(ωx))"),
};
const method_list quad2_list = {TV_COUNTED(u"Quad2_ListBox1"), quad2_methods,
                                int(std::size(quad2_methods))};
const XCHAR *const quad3_methods[] = {TV_COUNTED(u"Qagi"), TV_COUNTED(u"Deiint")};
const method_list quad3_list = {TV_COUNTED(u"Quad3_ListBox1"), quad3_methods,
                                int(std::size(quad3_methods))};

// The saved fields, in Save/Restore order.
const param_entry quad_params[] = {
    {item_variable, param_text, quad.s.variable_text},
    {item_function, param_text, quad.s.function_text},
    {item_range, param_text, quad.s.range_text},
    {item_tolerance, param_number, &quad.s.tolerance},
    {item_method, param_number, &quad.method},
    {quad_item_weight1, param_number, &quad.weight1},
    {quad_item_weight2, param_number, &quad.weight2},
};
const param_entry quad2_params[] = {
    {item_variable, param_text, quad2.s.variable_text},
    {item_function, param_text, quad2.s.function_text},
    {item_range, param_text, quad2.s.range_text},
    {item_tolerance, param_number, &quad2.s.tolerance},
    {item_method, param_number, &quad2.method},
    {quad2_item_omega, param_number, &quad2.weight1},
};
const param_entry quad3_params[] = {
    {item_variable, param_text, quad3.s.variable_text},
    {item_function, param_text, quad3.s.function_text},
    {item_range, param_text, quad3.s.range_text},
    {item_tolerance, param_number, &quad3.s.tolerance},
    {item_method, param_number, &quad3.method},
};

}  // namespace

const command_description quad_command = {
    &quad.s.frame,     quad_tables.en, quad_tables.ja, quad_rows,
    &quad_list,        &quad_list,     quad_params,    int(std::size(quad_params)),
    quad_item_compute, quad_compute,
};

const command_description quad2_command = {
    &quad2.s.frame,     quad2_tables.en, quad2_tables.ja, quad2_rows,
    &quad2_list,        &quad2_list,     quad2_params,    int(std::size(quad2_params)),
    quad2_item_compute, quad2_compute,
};

const command_description quad3_command = {
    &quad3.s.frame,     quad3_tables.en, quad3_tables.ja, quad3_rows,
    &quad3_list,        &quad3_list,     quad3_params,    int(std::size(quad3_params)),
    quad3_item_compute, quad3_compute,
};

}  // namespace tv::solver
