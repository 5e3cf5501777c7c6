// The quadrature commands: the worksheet's function-value cell integrated over its variable cell,
// one integral per row of a range. fQuad integrates over [a, b] (columns 0 and 1, the integral in
// column 2), fQuad2 over [a, +inf) or (-inf, b] (column 0, the integral in column 1), fQuad3 over
// the whole line (the same integral in column 0 of every row). The methods are the core library's
// _qag and _qagi and entries that other libraries may offer (solver_entries.h).
#include <csetjmp>
#include <cstdint>
#include <iterator>

#include "command_frame.h"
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
  command_frame frame;
  XLOPER12 variable, function;  // resolved at each Compute, read by the callback
  // Saved fields.
  XCHAR variable_text[text_buffer_units] = {0};
  XCHAR function_text[text_buffer_units] = {0};
  XCHAR range_text[text_buffer_units] = {0};
  double tolerance = 1e-8, method = 1;
  double weight1 = 1, weight2 = 1;  // c, alpha or omega, and beta (fQuad); omega (fQuad2)
};
quad_state quad, quad2, quad3;

double quad_func(double x) {
  return evaluate_scalar(quad.frame, &quad.variable, item_variable, &quad.function, item_function,
                         x);
}
double quad2_func(double x) {
  return evaluate_scalar(quad2.frame, &quad2.variable, item_variable, &quad2.function,
                         item_function, x);
}
double quad3_func(double x) {
  return evaluate_scalar(quad3.frame, &quad3.variable, item_variable, &quad3.function,
                         item_function, x);
}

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
  std::int64_t lenw = 2 * std::int64_t(limlst) + 4 * std::int64_t(quad_limit) + 25 * std::int64_t(maxp1);
  std::int64_t leniw = std::int64_t(limlst) + 2 * std::int64_t(quad_limit);
  w->work = take_doubles(lenw);
  w->iwork = take_ints(leniw);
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
  if (o.info == 0)
    write_cell_number(range, row, column, o.result);
  else
    write_cell_error(range, row, column, xlerrNum);
}

// ---- fQuad: [a, b] ----

// The methods of the list, in its order: the entry, and the weight it is given.
const char *const quad_entries[] = {"_qag",  "_qags", "_defint", "_qawc", "_qaws",
                                    "_qaws", "_qaws", "_qaws",   "_qawo", "_qawo"};

// Integrates over [a, b] with the method; false when the library lacks its entry.
bool integrate_finite(int method, double a, double b, double tol, double weight1, double weight2,
                      const quad_workspace &w, quad_outcome *o) {
  void *entry = bind_entry(quad.frame, quad_entries[method - 1]);
  if (entry == nullptr) return false;
  double abserr;
  int neval, last;
  switch (method) {
    case 1:
      reinterpret_cast<decltype(&_qag)>(entry)(quad_func, a, b, tol, tol, 1, quad_limit,
                                               &o->result, &abserr, &neval, &last, w.work,
                                               w.lenw, w.iwork, &o->info);
      break;
    case 2:
      reinterpret_cast<qags_entry>(entry)(quad_func, a, b, tol, tol, quad_limit, &o->result,
                                          &abserr, &neval, &last, w.work, w.lenw, w.iwork,
                                          &o->info);
      break;
    case 3:
      reinterpret_cast<defint_entry>(entry)(quad_func, a, b, tol, 0, &o->result, &neval, &o->info);
      break;
    case 4:
      reinterpret_cast<qawc_entry>(entry)(quad_func, a, b, weight1, tol, tol, quad_limit,
                                          &o->result, &abserr, &neval, &last, w.work, w.lenw,
                                          w.iwork, &o->info);
      break;
    case 5:
    case 6:
    case 7:
    case 8:
      reinterpret_cast<qaws_entry>(entry)(quad_func, a, b, weight1, weight2, method - 4, tol, tol,
                                          quad_limit, &o->result, &abserr, &neval, &last, w.work,
                                          w.lenw, w.iwork, &o->info);
      break;
    default:
      reinterpret_cast<qawo_entry>(entry)(quad_func, a, b, weight1, method - 8, tol, tol,
                                          quad_limit, fourier_maxp1, &o->result, &abserr, &neval,
                                          &last, w.work, w.lenw, w.iwork, w.leniw, &o->info);
      break;
  }
  return true;
}

int quad_compute(XLOPER12 *definition, int bound) {
  begin_compute();
  if (setjmp(quad.frame.jump) != 0) return callback_gave_up(quad.frame);
  XLOPER12 range;
  double tol, weight1, weight2;
  int method;
  field_reads f{definition};
  read_scalar_fields(f, &quad.variable, &quad.function, &range, &tol);
  read_int(f, item_method, &method);
  read_number(f, quad_item_weight1, &weight1);
  read_number(f, quad_item_weight2, &weight2);
  if (f.failed != 0) return refuse(f.failed);
  if (int item = check_scalar_fields(&quad.variable, &quad.function, &range, 3, tol))
    return refuse(item);
  if (method < 1 || method > bound) return refuse(item_method);

  bool oscillatory = method >= 9;
  quad_workspace w;
  if (!take_quad_workspace(0, oscillatory ? fourier_maxp1 : 0, &w)) return no_memory();
  int rows = ref_rows(&range);
  for (int i = 0; i < rows; ++i) {
    double ends[2];
    int code = read_row_ends(&range, i, 2, ends, 2);
    if (code == conv_empty) break;
    if (code != conv_ok) continue;
    quad_outcome o;
    if (!integrate_finite(method, ends[0], ends[1], tol, weight1, weight2, w, &o))
      return entry_not_found();
    write_integral(&range, i, 2, o);
  }
  return end_compute();
}

// ---- fQuad2: [a, +inf) or (-inf, b] ----

// Integrates from the finite end `end` with the method; false when the library lacks its entry.
bool integrate_half_line(int method, double end, double tol, double omega,
                         const quad_workspace &w, quad_outcome *o) {
  static const char *const entries[] = {"_qagi", "_qagi",   "_dehint", "_qawf",
                                        "_qawf", "_deoint", "_deoint"};
  void *entry = bind_entry(quad2.frame, entries[method - 1]);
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
      reinterpret_cast<dehint_entry>(entry)(quad2_func, end, tol, &o->result, &abserr, &neval,
                                            &o->info);
      break;
    case 4:
    case 5:
      reinterpret_cast<qawf_entry>(entry)(quad2_func, end, omega, method - 3, tol, fourier_limlst,
                                          quad_limit, fourier_maxp1, &o->result, &abserr, &neval,
                                          &last, w.work, w.lenw, w.iwork, w.leniw, &o->info);
      break;
    default:
      reinterpret_cast<deoint_entry>(entry)(quad2_func, end, omega, method - 6, tol, &o->result,
                                            &abserr, &neval, &o->info);
      break;
  }
  return true;
}

int quad2_compute(XLOPER12 *definition, int bound) {
  begin_compute();
  if (setjmp(quad2.frame.jump) != 0) return callback_gave_up(quad2.frame);
  XLOPER12 range;
  double tol, omega;
  int method;
  field_reads f{definition};
  read_scalar_fields(f, &quad2.variable, &quad2.function, &range, &tol);
  read_int(f, item_method, &method);
  read_number(f, quad2_item_omega, &omega);
  if (f.failed != 0) return refuse(f.failed);
  if (int item = check_scalar_fields(&quad2.variable, &quad2.function, &range, 2, tol))
    return refuse(item);
  if (method < 1 || method > bound) return refuse(item_method);

  bool fourier = method == 4 || method == 5;
  quad_workspace w;
  if (!take_quad_workspace(fourier ? fourier_limlst : 0, fourier ? fourier_maxp1 : 0, &w))
    return no_memory();
  int rows = ref_rows(&range);
  for (int i = 0; i < rows; ++i) {
    double end;
    int code = read_row_ends(&range, i, 1, &end, 1);
    if (code == conv_empty) break;
    if (code != conv_ok) continue;
    quad_outcome o;
    if (!integrate_half_line(method, end, tol, omega, w, &o)) return entry_not_found();
    write_integral(&range, i, 1, o);
  }
  return end_compute();
}

// ---- fQuad3: the whole line ----

// False when the library lacks the method's entry.
bool integrate_line(int method, double tol, const quad_workspace &w, quad_outcome *o) {
  void *entry = bind_entry(quad3.frame, method == 1 ? "_qagi" : "_deiint");
  if (entry == nullptr) return false;
  double abserr;
  int neval, last;
  if (method == 1)
    reinterpret_cast<decltype(&_qagi)>(entry)(quad3_func, 0.0, 2, tol, tol, quad_limit,
                                              &o->result, &abserr, &neval, &last, w.work, w.lenw,
                                              w.iwork, &o->info);
  else
    reinterpret_cast<deiint_entry>(entry)(quad3_func, tol, &o->result, &abserr, &o->info);
  return true;
}

int quad3_compute(XLOPER12 *definition, int bound) {
  begin_compute();
  if (setjmp(quad3.frame.jump) != 0) return callback_gave_up(quad3.frame);
  XLOPER12 range;
  double tol;
  int method;
  field_reads f{definition};
  read_scalar_fields(f, &quad3.variable, &quad3.function, &range, &tol);
  read_int(f, item_method, &method);
  if (f.failed != 0) return refuse(f.failed);
  if (int item = check_scalar_fields(&quad3.variable, &quad3.function, &range, 1, tol))
    return refuse(item);
  if (method < 1 || method > bound) return refuse(item_method);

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

const dialog_row quad_en[quad_rows] = {
    {{TV_HELP_EN(u"quad"), nullptr, nullptr, TV_COUNTED(u"602"), TV_COUNTED(u"360"), TV_COUNTED(u"Quadrature (finite interval)"), nullptr}},
    {{TV_COUNTED(u"14"), TV_COUNTED(u"18"), TV_COUNTED(u"06"), TV_COUNTED(u"564"), TV_COUNTED(u"310"), TV_COUNTED(u"Parameters"), nullptr}},
    {{TV_COUNTED(u"5"), TV_COUNTED(u"36"), TV_COUNTED(u"30"), nullptr, nullptr, TV_COUNTED(u"&Variable value cell :"), nullptr}},
    {{TV_COUNTED(u"10"), TV_COUNTED(u"292"), TV_COUNTED(u"26"), TV_COUNTED(u"272"), nullptr, nullptr, nullptr}},
    {{TV_COUNTED(u"5"), TV_COUNTED(u"36"), TV_COUNTED(u"68"), nullptr, nullptr, TV_COUNTED(u"&Function value cell :"), nullptr}},
    {{TV_COUNTED(u"10"), TV_COUNTED(u"292"), TV_COUNTED(u"64"), TV_COUNTED(u"272"), nullptr, nullptr, nullptr}},
    {{TV_COUNTED(u"5"), TV_COUNTED(u"36"), TV_COUNTED(u"106"), nullptr, nullptr, TV_COUNTED(u"Interval and output &range :"), nullptr}},
    {{TV_COUNTED(u"10"), TV_COUNTED(u"292"), TV_COUNTED(u"102"), TV_COUNTED(u"272"), nullptr, nullptr, nullptr}},
    {{TV_COUNTED(u"5"), TV_COUNTED(u"36"), TV_COUNTED(u"144"), nullptr, nullptr, TV_COUNTED(u"&Tolerance :"), nullptr}},
    {{TV_COUNTED(u"8"), TV_COUNTED(u"292"), TV_COUNTED(u"140"), TV_COUNTED(u"272"), nullptr, nullptr, nullptr}},
    {{TV_COUNTED(u"5"), TV_COUNTED(u"36"), TV_COUNTED(u"182"), nullptr, nullptr, TV_COUNTED(u"&Program :"), nullptr}},
    {{TV_COUNTED(u"15"), TV_COUNTED(u"222"), TV_COUNTED(u"176"), TV_COUNTED(u"342"), TV_COUNTED(u"48"), TV_COUNTED(u"Quad_ListBox1"), nullptr}},
    {{TV_COUNTED(u"5"), TV_COUNTED(u"36"), TV_COUNTED(u"242"), nullptr, nullptr, TV_COUNTED(u"Parameters"), nullptr}},
    {{TV_COUNTED(u"5"), TV_COUNTED(u"36"), TV_COUNTED(u"254"), nullptr, nullptr, TV_COUNTED(u"c(Qawc) / α(Qaws) / ω(Qawo) :"), nullptr}},
    {{TV_COUNTED(u"8"), TV_COUNTED(u"292"), TV_COUNTED(u"246"), TV_COUNTED(u"272"), nullptr, nullptr, nullptr}},
    {{TV_COUNTED(u"5"), TV_COUNTED(u"36"), TV_COUNTED(u"286"), nullptr, nullptr, TV_COUNTED(u"Parameter β(Qaws) :"), nullptr}},
    {{TV_COUNTED(u"8"), TV_COUNTED(u"292"), TV_COUNTED(u"282"), TV_COUNTED(u"272"), nullptr, nullptr, nullptr}},
    {{TV_COUNTED(u"3"), TV_COUNTED(u"374"), TV_COUNTED(u"326"), TV_COUNTED(u"94"), nullptr, TV_COUNTED(u"&Compute"), nullptr}},
    {{TV_COUNTED(u"2"), TV_COUNTED(u"484"), TV_COUNTED(u"326"), TV_COUNTED(u"94"), nullptr, TV_COUNTED(u"E&xit"), nullptr}},
    {{TV_COUNTED(u"3"), TV_COUNTED(u"130"), TV_COUNTED(u"326"), TV_COUNTED(u"114"), nullptr, TV_COUNTED(u"&Save/Restore"), nullptr}},
    {{TV_COUNTED(u"24"), TV_COUNTED(u"20"), TV_COUNTED(u"326"), TV_COUNTED(u"94"), nullptr, TV_COUNTED(u"&Help"), nullptr}},
};
const dialog_row quad_ja[quad_rows] = {
    {{TV_HELP_JA(u"quad"), nullptr, nullptr, TV_COUNTED(u"602"), TV_COUNTED(u"360"), TV_COUNTED(u"数値積分 (有限区間)"), nullptr}},
    {{TV_COUNTED(u"14"), TV_COUNTED(u"18"), TV_COUNTED(u"06"), TV_COUNTED(u"564"), TV_COUNTED(u"310"), TV_COUNTED(u"パラメータ"), nullptr}},
    {{TV_COUNTED(u"5"), TV_COUNTED(u"36"), TV_COUNTED(u"30"), nullptr, nullptr, TV_COUNTED(u"変数セル(&V)："), nullptr}},
    {{TV_COUNTED(u"10"), TV_COUNTED(u"292"), TV_COUNTED(u"26"), TV_COUNTED(u"272"), nullptr, nullptr, nullptr}},
    {{TV_COUNTED(u"5"), TV_COUNTED(u"36"), TV_COUNTED(u"68"), nullptr, nullptr, TV_COUNTED(u"関数値セル(&F)："), nullptr}},
    {{TV_COUNTED(u"10"), TV_COUNTED(u"292"), TV_COUNTED(u"64"), TV_COUNTED(u"272"), nullptr, nullptr, nullptr}},
    {{TV_COUNTED(u"5"), TV_COUNTED(u"36"), TV_COUNTED(u"106"), nullptr, nullptr, TV_COUNTED(u"積分区間および出力セル範囲(&R)："), nullptr}},
    {{TV_COUNTED(u"10"), TV_COUNTED(u"292"), TV_COUNTED(u"102"), TV_COUNTED(u"272"), nullptr, nullptr, nullptr}},
    {{TV_COUNTED(u"5"), TV_COUNTED(u"36"), TV_COUNTED(u"144"), nullptr, nullptr, TV_COUNTED(u"計算精度(&T)："), nullptr}},
    {{TV_COUNTED(u"8"), TV_COUNTED(u"292"), TV_COUNTED(u"140"), TV_COUNTED(u"272"), nullptr, nullptr, nullptr}},
    {{TV_COUNTED(u"5"), TV_COUNTED(u"36"), TV_COUNTED(u"182"), nullptr, nullptr, TV_COUNTED(u"使用プログラム(&P)："), nullptr}},
    {{TV_COUNTED(u"15"), TV_COUNTED(u"222"), TV_COUNTED(u"176"), TV_COUNTED(u"342"), TV_COUNTED(u"48"), TV_COUNTED(u"Quad_ListBox1"), nullptr}},
    {{TV_COUNTED(u"5"), TV_COUNTED(u"36"), TV_COUNTED(u"242"), nullptr, nullptr, TV_COUNTED(u"パラメータ"), nullptr}},
    {{TV_COUNTED(u"5"), TV_COUNTED(u"36"), TV_COUNTED(u"254"), nullptr, nullptr, TV_COUNTED(u"c(Qawc) / α(Qaws) / ω(Qawo)："), nullptr}},
    {{TV_COUNTED(u"8"), TV_COUNTED(u"292"), TV_COUNTED(u"246"), TV_COUNTED(u"272"), nullptr, nullptr, nullptr}},
    {{TV_COUNTED(u"5"), TV_COUNTED(u"36"), TV_COUNTED(u"286"), nullptr, nullptr, TV_COUNTED(u"パラメータ β(Qaws)："), nullptr}},
    {{TV_COUNTED(u"8"), TV_COUNTED(u"292"), TV_COUNTED(u"282"), TV_COUNTED(u"272"), nullptr, nullptr, nullptr}},
    {{TV_COUNTED(u"3"), TV_COUNTED(u"360"), TV_COUNTED(u"326"), TV_COUNTED(u"108"), nullptr, TV_COUNTED(u"計算開始(&C)"), nullptr}},
    {{TV_COUNTED(u"2"), TV_COUNTED(u"484"), TV_COUNTED(u"326"), TV_COUNTED(u"94"), nullptr, TV_COUNTED(u"終了(&X)"), nullptr}},
    {{TV_COUNTED(u"3"), TV_COUNTED(u"130"), TV_COUNTED(u"326"), TV_COUNTED(u"114"), nullptr, TV_COUNTED(u"保存/読込(&S)"), nullptr}},
    {{TV_COUNTED(u"24"), TV_COUNTED(u"20"), TV_COUNTED(u"326"), TV_COUNTED(u"94"), nullptr, TV_COUNTED(u"ヘルプ(&H)"), nullptr}},
};

const dialog_row quad2_en[quad2_rows] = {
    {{TV_HELP_EN(u"quad2"), nullptr, nullptr, TV_COUNTED(u"602"), TV_COUNTED(u"320"), TV_COUNTED(u"Quadrature (semi-infinite interval)"), nullptr}},
    {{TV_COUNTED(u"14"), TV_COUNTED(u"18"), TV_COUNTED(u"06"), TV_COUNTED(u"564"), TV_COUNTED(u"270"), TV_COUNTED(u"Parameters"), nullptr}},
    {{TV_COUNTED(u"5"), TV_COUNTED(u"36"), TV_COUNTED(u"30"), nullptr, nullptr, TV_COUNTED(u"&Variable value cell :"), nullptr}},
    {{TV_COUNTED(u"10"), TV_COUNTED(u"292"), TV_COUNTED(u"26"), TV_COUNTED(u"272"), nullptr, nullptr, nullptr}},
    {{TV_COUNTED(u"5"), TV_COUNTED(u"36"), TV_COUNTED(u"68"), nullptr, nullptr, TV_COUNTED(u"&Function value cell :"), nullptr}},
    {{TV_COUNTED(u"10"), TV_COUNTED(u"292"), TV_COUNTED(u"64"), TV_COUNTED(u"272"), nullptr, nullptr, nullptr}},
    {{TV_COUNTED(u"5"), TV_COUNTED(u"36"), TV_COUNTED(u"106"), nullptr, nullptr, TV_COUNTED(u"Interval and output &range :"), nullptr}},
    {{TV_COUNTED(u"10"), TV_COUNTED(u"292"), TV_COUNTED(u"102"), TV_COUNTED(u"272"), nullptr, nullptr, nullptr}},
    {{TV_COUNTED(u"5"), TV_COUNTED(u"36"), TV_COUNTED(u"144"), nullptr, nullptr, TV_COUNTED(u"&Tolerance :"), nullptr}},
    {{TV_COUNTED(u"8"), TV_COUNTED(u"292"), TV_COUNTED(u"140"), TV_COUNTED(u"272"), nullptr, nullptr, nullptr}},
    {{TV_COUNTED(u"5"), TV_COUNTED(u"36"), TV_COUNTED(u"182"), nullptr, nullptr, TV_COUNTED(u"&Program :"), nullptr}},
    {{TV_COUNTED(u"15"), TV_COUNTED(u"292"), TV_COUNTED(u"176"), TV_COUNTED(u"272"), TV_COUNTED(u"48"), TV_COUNTED(u"Quad2_ListBox1"), nullptr}},
    {{TV_COUNTED(u"5"), TV_COUNTED(u"36"), TV_COUNTED(u"246"), nullptr, nullptr, TV_COUNTED(u"Parameter ω(Qawf, Deoint) :"), nullptr}},
    {{TV_COUNTED(u"8"), TV_COUNTED(u"292"), TV_COUNTED(u"242"), TV_COUNTED(u"272"), nullptr, nullptr, nullptr}},
    {{TV_COUNTED(u"3"), TV_COUNTED(u"374"), TV_COUNTED(u"286"), TV_COUNTED(u"94"), nullptr, TV_COUNTED(u"&Compute"), nullptr}},
    {{TV_COUNTED(u"2"), TV_COUNTED(u"484"), TV_COUNTED(u"286"), TV_COUNTED(u"94"), nullptr, TV_COUNTED(u"E&xit"), nullptr}},
    {{TV_COUNTED(u"3"), TV_COUNTED(u"130"), TV_COUNTED(u"286"), TV_COUNTED(u"114"), nullptr, TV_COUNTED(u"&Save/Restore"), nullptr}},
    {{TV_COUNTED(u"24"), TV_COUNTED(u"20"), TV_COUNTED(u"286"), TV_COUNTED(u"94"), nullptr, TV_COUNTED(u"&Help"), nullptr}},
};
const dialog_row quad2_ja[quad2_rows] = {
    {{TV_HELP_JA(u"quad2"), nullptr, nullptr, TV_COUNTED(u"602"), TV_COUNTED(u"320"), TV_COUNTED(u"数値積分 (半無限区間)"), nullptr}},
    {{TV_COUNTED(u"14"), TV_COUNTED(u"18"), TV_COUNTED(u"06"), TV_COUNTED(u"564"), TV_COUNTED(u"270"), TV_COUNTED(u"パラメータ"), nullptr}},
    {{TV_COUNTED(u"5"), TV_COUNTED(u"36"), TV_COUNTED(u"30"), nullptr, nullptr, TV_COUNTED(u"変数セル(&V)："), nullptr}},
    {{TV_COUNTED(u"10"), TV_COUNTED(u"292"), TV_COUNTED(u"26"), TV_COUNTED(u"272"), nullptr, nullptr, nullptr}},
    {{TV_COUNTED(u"5"), TV_COUNTED(u"36"), TV_COUNTED(u"68"), nullptr, nullptr, TV_COUNTED(u"関数値セル(&F)："), nullptr}},
    {{TV_COUNTED(u"10"), TV_COUNTED(u"292"), TV_COUNTED(u"64"), TV_COUNTED(u"272"), nullptr, nullptr, nullptr}},
    {{TV_COUNTED(u"5"), TV_COUNTED(u"36"), TV_COUNTED(u"106"), nullptr, nullptr, TV_COUNTED(u"積分区間および出力セル範囲(&R)："), nullptr}},
    {{TV_COUNTED(u"10"), TV_COUNTED(u"292"), TV_COUNTED(u"102"), TV_COUNTED(u"272"), nullptr, nullptr, nullptr}},
    {{TV_COUNTED(u"5"), TV_COUNTED(u"36"), TV_COUNTED(u"144"), nullptr, nullptr, TV_COUNTED(u"計算精度(&T)："), nullptr}},
    {{TV_COUNTED(u"8"), TV_COUNTED(u"292"), TV_COUNTED(u"140"), TV_COUNTED(u"272"), nullptr, nullptr, nullptr}},
    {{TV_COUNTED(u"5"), TV_COUNTED(u"36"), TV_COUNTED(u"182"), nullptr, nullptr, TV_COUNTED(u"使用プログラム(&P)："), nullptr}},
    {{TV_COUNTED(u"15"), TV_COUNTED(u"292"), TV_COUNTED(u"176"), TV_COUNTED(u"272"), TV_COUNTED(u"48"), TV_COUNTED(u"Quad2_ListBox1"), nullptr}},
    {{TV_COUNTED(u"5"), TV_COUNTED(u"36"), TV_COUNTED(u"246"), nullptr, nullptr, TV_COUNTED(u"パラメータ ω(Qawf, Deoint)："), nullptr}},
    {{TV_COUNTED(u"8"), TV_COUNTED(u"292"), TV_COUNTED(u"242"), TV_COUNTED(u"272"), nullptr, nullptr, nullptr}},
    {{TV_COUNTED(u"3"), TV_COUNTED(u"360"), TV_COUNTED(u"286"), TV_COUNTED(u"108"), nullptr, TV_COUNTED(u"計算開始(&C)"), nullptr}},
    {{TV_COUNTED(u"2"), TV_COUNTED(u"484"), TV_COUNTED(u"286"), TV_COUNTED(u"94"), nullptr, TV_COUNTED(u"終了(&X)"), nullptr}},
    {{TV_COUNTED(u"3"), TV_COUNTED(u"130"), TV_COUNTED(u"286"), TV_COUNTED(u"114"), nullptr, TV_COUNTED(u"保存/読込(&S)"), nullptr}},
    {{TV_COUNTED(u"24"), TV_COUNTED(u"20"), TV_COUNTED(u"286"), TV_COUNTED(u"94"), nullptr, TV_COUNTED(u"ヘルプ(&H)"), nullptr}},
};

const dialog_row quad3_en[quad3_rows] = {
    {{TV_HELP_EN(u"quad3"), nullptr, nullptr, TV_COUNTED(u"602"), TV_COUNTED(u"284"), TV_COUNTED(u"Quadrature (infinite interval)"), nullptr}},
    {{TV_COUNTED(u"14"), TV_COUNTED(u"18"), TV_COUNTED(u"06"), TV_COUNTED(u"564"), TV_COUNTED(u"236"), TV_COUNTED(u"Parameters"), nullptr}},
    {{TV_COUNTED(u"5"), TV_COUNTED(u"36"), TV_COUNTED(u"30"), nullptr, nullptr, TV_COUNTED(u"&Variable value cell :"), nullptr}},
    {{TV_COUNTED(u"10"), TV_COUNTED(u"292"), TV_COUNTED(u"26"), TV_COUNTED(u"272"), nullptr, nullptr, nullptr}},
    {{TV_COUNTED(u"5"), TV_COUNTED(u"36"), TV_COUNTED(u"68"), nullptr, nullptr, TV_COUNTED(u"&Function value cell :"), nullptr}},
    {{TV_COUNTED(u"10"), TV_COUNTED(u"292"), TV_COUNTED(u"64"), TV_COUNTED(u"272"), nullptr, nullptr, nullptr}},
    {{TV_COUNTED(u"5"), TV_COUNTED(u"36"), TV_COUNTED(u"106"), nullptr, nullptr, TV_COUNTED(u"Output &range :"), nullptr}},
    {{TV_COUNTED(u"10"), TV_COUNTED(u"292"), TV_COUNTED(u"102"), TV_COUNTED(u"272"), nullptr, nullptr, nullptr}},
    {{TV_COUNTED(u"5"), TV_COUNTED(u"36"), TV_COUNTED(u"144"), nullptr, nullptr, TV_COUNTED(u"&Tolerance :"), nullptr}},
    {{TV_COUNTED(u"8"), TV_COUNTED(u"292"), TV_COUNTED(u"140"), TV_COUNTED(u"272"), nullptr, nullptr, nullptr}},
    {{TV_COUNTED(u"5"), TV_COUNTED(u"36"), TV_COUNTED(u"182"), nullptr, nullptr, TV_COUNTED(u"&Program :"), nullptr}},
    {{TV_COUNTED(u"15"), TV_COUNTED(u"292"), TV_COUNTED(u"176"), TV_COUNTED(u"272"), TV_COUNTED(u"48"), TV_COUNTED(u"Quad3_ListBox1"), nullptr}},
    {{TV_COUNTED(u"3"), TV_COUNTED(u"374"), TV_COUNTED(u"252"), TV_COUNTED(u"94"), nullptr, TV_COUNTED(u"&Compute"), nullptr}},
    {{TV_COUNTED(u"2"), TV_COUNTED(u"484"), TV_COUNTED(u"252"), TV_COUNTED(u"94"), nullptr, TV_COUNTED(u"E&xit"), nullptr}},
    {{TV_COUNTED(u"3"), TV_COUNTED(u"130"), TV_COUNTED(u"252"), TV_COUNTED(u"114"), nullptr, TV_COUNTED(u"&Save/Restore"), nullptr}},
    {{TV_COUNTED(u"24"), TV_COUNTED(u"20"), TV_COUNTED(u"252"), TV_COUNTED(u"94"), nullptr, TV_COUNTED(u"&Help"), nullptr}},
};
const dialog_row quad3_ja[quad3_rows] = {
    {{TV_HELP_JA(u"quad3"), nullptr, nullptr, TV_COUNTED(u"602"), TV_COUNTED(u"284"), TV_COUNTED(u"数値積分 (無限区間)"), nullptr}},
    {{TV_COUNTED(u"14"), TV_COUNTED(u"18"), TV_COUNTED(u"06"), TV_COUNTED(u"564"), TV_COUNTED(u"236"), TV_COUNTED(u"パラメータ"), nullptr}},
    {{TV_COUNTED(u"5"), TV_COUNTED(u"36"), TV_COUNTED(u"30"), nullptr, nullptr, TV_COUNTED(u"変数セル(&V)："), nullptr}},
    {{TV_COUNTED(u"10"), TV_COUNTED(u"292"), TV_COUNTED(u"26"), TV_COUNTED(u"272"), nullptr, nullptr, nullptr}},
    {{TV_COUNTED(u"5"), TV_COUNTED(u"36"), TV_COUNTED(u"68"), nullptr, nullptr, TV_COUNTED(u"関数値セル(&F)："), nullptr}},
    {{TV_COUNTED(u"10"), TV_COUNTED(u"292"), TV_COUNTED(u"64"), TV_COUNTED(u"272"), nullptr, nullptr, nullptr}},
    {{TV_COUNTED(u"5"), TV_COUNTED(u"36"), TV_COUNTED(u"106"), nullptr, nullptr, TV_COUNTED(u"出力セル範囲(&R)："), nullptr}},
    {{TV_COUNTED(u"10"), TV_COUNTED(u"292"), TV_COUNTED(u"102"), TV_COUNTED(u"272"), nullptr, nullptr, nullptr}},
    {{TV_COUNTED(u"5"), TV_COUNTED(u"36"), TV_COUNTED(u"144"), nullptr, nullptr, TV_COUNTED(u"計算精度(&T)："), nullptr}},
    {{TV_COUNTED(u"8"), TV_COUNTED(u"292"), TV_COUNTED(u"140"), TV_COUNTED(u"272"), nullptr, nullptr, nullptr}},
    {{TV_COUNTED(u"5"), TV_COUNTED(u"36"), TV_COUNTED(u"182"), nullptr, nullptr, TV_COUNTED(u"使用プログラム(&P)："), nullptr}},
    {{TV_COUNTED(u"15"), TV_COUNTED(u"292"), TV_COUNTED(u"176"), TV_COUNTED(u"272"), TV_COUNTED(u"48"), TV_COUNTED(u"Quad3_ListBox1"), nullptr}},
    {{TV_COUNTED(u"3"), TV_COUNTED(u"360"), TV_COUNTED(u"252"), TV_COUNTED(u"108"), nullptr, TV_COUNTED(u"計算開始(&C)"), nullptr}},
    {{TV_COUNTED(u"2"), TV_COUNTED(u"484"), TV_COUNTED(u"252"), TV_COUNTED(u"94"), nullptr, TV_COUNTED(u"終了(&X)"), nullptr}},
    {{TV_COUNTED(u"3"), TV_COUNTED(u"130"), TV_COUNTED(u"252"), TV_COUNTED(u"114"), nullptr, TV_COUNTED(u"保存/読込(&S)"), nullptr}},
    {{TV_COUNTED(u"24"), TV_COUNTED(u"20"), TV_COUNTED(u"252"), TV_COUNTED(u"94"), nullptr, TV_COUNTED(u"ヘルプ(&H)"), nullptr}},
};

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
    {item_variable, param_text, quad.variable_text},
    {item_function, param_text, quad.function_text},
    {item_range, param_text, quad.range_text},
    {item_tolerance, param_number, &quad.tolerance},
    {item_method, param_number, &quad.method},
    {quad_item_weight1, param_number, &quad.weight1},
    {quad_item_weight2, param_number, &quad.weight2},
};
const param_entry quad2_params[] = {
    {item_variable, param_text, quad2.variable_text},
    {item_function, param_text, quad2.function_text},
    {item_range, param_text, quad2.range_text},
    {item_tolerance, param_number, &quad2.tolerance},
    {item_method, param_number, &quad2.method},
    {quad2_item_omega, param_number, &quad2.weight1},
};
const param_entry quad3_params[] = {
    {item_variable, param_text, quad3.variable_text},
    {item_function, param_text, quad3.function_text},
    {item_range, param_text, quad3.range_text},
    {item_tolerance, param_number, &quad3.tolerance},
    {item_method, param_number, &quad3.method},
};

}  // namespace

const command_description quad_command = {
    &quad.frame,   quad_en,      quad_ja,           quad_rows,
    &quad_list,    &quad_list,   quad_params,       int(std::size(quad_params)),
    quad_item_compute, quad_compute,
};

const command_description quad2_command = {
    &quad2.frame,  quad2_en,     quad2_ja,          quad2_rows,
    &quad2_list,   &quad2_list,  quad2_params,      int(std::size(quad2_params)),
    quad2_item_compute, quad2_compute,
};

const command_description quad3_command = {
    &quad3.frame,  quad3_en,     quad3_ja,          quad3_rows,
    &quad3_list,   &quad3_list,  quad3_params,      int(std::size(quad3_params)),
    quad3_item_compute, quad3_compute,
};

}  // namespace tv::solver
