// fNLEq: a zero of N functions of N variables, the worksheet being the functions: N variable
// cells, N function-value cells whose formulas depend on them, and for Hybrj1 the N x N Jacobian
// cells. Three methods: _hybrd1 (the core library's), _hybrj1 and _sos (solver_entries.h).
#include <csetjmp>
#include <cstdint>
#include <iterator>

#include "solver_entries.h"
#include "tarvex.h"
#include "vector_commands.h"

namespace tv::solver {

namespace {

// The items: N's box is 3, the Jacobian cells' box item.extra (9), Compute 19.
constexpr vector_items item = vector_items_from(3);
enum { method_hybrd1 = 1, method_hybrj1 = 2, method_sos = 3 };

constexpr int dialog_rows = 23;

struct nleq_state {
  vector_state v;
  // The point last written to the variable cells for _sos, which asks for its functions one at a
  // time at one point: the sheet is written and recalculated only for a new point. Empty at each
  // Compute, so that the first point is always written, whatever the cells hold.
  double *cache;
  bool cache_empty;
  vector_saved_fields saved{2};
};
nleq_state nleq;

const dialog_item count_items[] = {
    label_item(TV_COUNTED(u"30"), TV_COUNTED(u"Number of variables &N (N > 1) :"),
               TV_COUNTED(u"変数の数 &N (N > 1)：")),
    int_box_item(TV_COUNTED(u"26")),
};
const dialog_tables<dialog_rows> tables = make_vector_dialog(
    title_item(TV_HELP_EN(u"nleq"), TV_HELP_JA(u"nleq"), TV_COUNTED(u"420"),
               TV_COUNTED(u"System of Nonlinear Equations"), TV_COUNTED(u"非線形連立方程式")),
    count_items,
    {TV_COUNTED(u"&Function value cells :"), TV_COUNTED(u"関数値セル範囲(&F)："),
     TV_COUNTED(u"&Jacobian cells * :"), TV_COUNTED(u"(*) ヤコビ行列セル範囲(&J)："),
     TV_COUNTED(u"&Tolerance :"), TV_COUNTED(u"計算精度(&T)："), TV_COUNTED(u"NLEq_ListBox1"),
     TV_COUNTED(u"* Used by Hybrj1    ** Assumed same as variable cells if blank"),
     TV_COUNTED(u"(*) Hybrj1のときに必要    (**) 省略時変数セル範囲と同じとみなす")});

const XCHAR *const method_texts[] = {TV_COUNTED(u"Hybrd1"), TV_COUNTED(u"Hybrj1 *"),
                                     TV_COUNTED(u"Sos")};
const method_list methods = {TV_COUNTED(u"NLEq_ListBox1"), method_texts, 3};

const vector_param_table params = make_vector_params(nleq.saved, item);

void TV_CDECL nleq_fcn(int n, const double *x, double *fvec, int *) {
  write_point(nleq.v, x);
  read_function_values(nleq.v.frame, &nleq.v.function, n, fvec, item.function);
}

void TV_CDECL nleq_fcn_jac(int n, const double *x, double *fvec, int ldfjac, double *fjac,
                           int *iflag) {
  write_point(nleq.v, x);
  if (*iflag == 1)
    read_function_values(nleq.v.frame, &nleq.v.function, n, fvec, item.function);
  else if (*iflag == 2)
    read_block(nleq.v.frame, &nleq.v.extra, n, n, ldfjac, fjac, item.extra);
}

void TV_CDECL nleq_sos_fnc(int n, const double *x, int k, double *f) {
  bool same = !nleq.cache_empty;
  for (int i = 0; same && i < n; ++i) same = x[i] == nleq.cache[i];
  if (!same) {
    write_point(nleq.v, x);
    for (int i = 0; i < n; ++i) nleq.cache[i] = x[i];
    nleq.cache_empty = false;
  }
  XLOPER12 *function = &nleq.v.function;
  cell_position c = cell_along(function, k - 1);
  if (read_cell_number(function, c.row, c.column, f) == conv_other)
    give_up(nleq.v.frame, item.function);
}

int nleq_compute(XLOPER12 *definition, int bound) {
  begin_compute();
  if (setjmp(nleq.v.frame.jump) != 0) return callback_gave_up(nleq.v.frame);
  vector_state &s = nleq.v;
  vector_fields in;
  field_reads f{definition};
  read_vector_fields(f, item, s, in);
  if (f.failed != 0) return refuse(f.failed);
  int n = in.n, method = in.method;
  double tol = in.tolerance;

  if (n <= 1) return refuse(item.n);
  if (!holds_vector(&s.variable, n)) return refuse(item.variable);
  if (!holds_vector(&s.function, n)) return refuse(item.function);
  if (method == method_hybrj1 && (ref_rows(&s.extra) < n || ref_columns(&s.extra) < n))
    return refuse(item.extra);
  if (!resolve_end(in.start, s, n)) return refuse(in.start.item);
  if (!resolve_end(in.output, s, n)) return refuse(in.output.item);
  if (tol < 0) return refuse(item.tolerance);
  if (method < 1 || method > bound) return refuse(item.method);

  // n is at most the sheet's 2^20 rows (the variable cells hold n values), so the sizes below
  // are exact in 64 bits; beyond the int range the arrays cannot be handed over.
  s.n = n;
  nleq.cache = pool_doubles(n);
  nleq.cache_empty = true;
  if (make_variable_multi(s) != 0 || nleq.cache == nullptr) return no_memory();
  double *x = pool_doubles(n);
  double *fvec = nullptr, *wa = nullptr, *rw = nullptr;
  int *iw = nullptr;
  std::int64_t lwa = (3 * std::int64_t(n) + 17) * n / 2;
  std::int64_t lrw = 7 * std::int64_t(n) + (std::int64_t(n) + 1) * n / 2 + 1;
  if (method == method_sos) {
    rw = pool_doubles(lrw);
    iw = pool_ints(n);
    if (x == nullptr || rw == nullptr || iw == nullptr) return no_memory();
  } else {
    fvec = pool_doubles(n);
    wa = pool_doubles(lwa);
    if (x == nullptr || fvec == nullptr || wa == nullptr) return no_memory();
  }
  if (read_along(&in.start.ref, n, x) != 0) return bad_cell(in.start.item);

  int info = -1;
  if (method == method_hybrd1) {
    auto *hybrd1 = bind<decltype(&_hybrd1)>(s.frame, "_hybrd1");
    if (hybrd1 == nullptr) return entry_not_found();
    hybrd1(nleq_fcn, n, x, fvec, tol, wa, int(lwa), &info);
  } else if (method == method_hybrj1) {
    auto *hybrj1 = bind<decltype(&_hybrj1)>(s.frame, "_hybrj1");
    if (hybrj1 == nullptr) return entry_not_found();
    hybrj1(nleq_fcn_jac, n, x, fvec, tol, wa, int(lwa), &info);
  } else {
    auto *sos = bind<decltype(&_sos)>(s.frame, "_sos");
    if (sos == nullptr) return entry_not_found();
    int iout;  // the solver's count; not read
    sos(nleq_sos_fnc, n, x, tol, tol, 0.0, 0, 100, &iout, rw, int(lrw), iw, n, &info);
  }
  write_along(&in.output.ref, n, x, info == 0);
  return end_compute();
}

}  // namespace

const command_description nleq_command = {
    &nleq.v.frame, tables.en,      tables.ja,    dialog_rows,  &methods,
    &methods,      params.entries, params.count, item.compute, nleq_compute,
};

}  // namespace tv::solver
