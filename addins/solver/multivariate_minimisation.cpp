// fNLOpt: a minimiser of one worksheet cell over N variable cells. Four methods: _optif0 (the core
// library's), _mnf and _mng prepared by _ivset, and _subplex (solver_entries.h); Mng also reads N
// derivative cells.
#include <csetjmp>
#include <cstdint>
#include <iterator>

#include "solver_entries.h"
#include "tarvex.h"
#include "vector_commands.h"

namespace tv::solver {

namespace {

// The items: N's box is 3, the derivative cells' box item.extra (9), Compute 19.
constexpr vector_items item = vector_items_from(3);
enum { method_optif0 = 1, method_mnf = 2, method_mng = 3, method_subplex = 4 };

constexpr int dialog_rows = 23;
// The lengths _ivset, _mnf and _mng take for iv, and the element of v that holds the tolerance.
constexpr int liv = 60;
constexpr int v_tolerance = 32;

struct nlopt_state {
  vector_state v;
  // The evaluation count of the point last written for _mnf and _mng, which ask for a value or a
  // gradient at a point they name by its count: the sheet is written and recalculated only for
  // a new count. No point has been written when a Compute starts, whatever count comes first.
  bool evaluated;
  int last_count;
  vector_saved_fields saved{2};
};
nlopt_state nlopt;

const dialog_item count_items[] = {
    label_item(TV_COUNTED(u"30"), TV_COUNTED(u"Number of variables &N (N > 1) :"),
               TV_COUNTED(u"変数の数 &N (N > 1)：")),
    int_box_item(TV_COUNTED(u"26")),
};
const dialog_tables<dialog_rows> tables = make_vector_dialog(
    title_item(TV_HELP_EN(u"nlopt"), TV_HELP_JA(u"nlopt"), TV_COUNTED(u"420"),
               TV_COUNTED(u"Multivariate Nonlinear Optimization"), TV_COUNTED(u"非線形最適化")),
    count_items,
    {TV_COUNTED(u"&Function value cell :"), TV_COUNTED(u"関数値セル(&F)："),
     TV_COUNTED(u"&Derivative cells * :"), TV_COUNTED(u"(*) 微分係数セル範囲(&D)："),
     TV_COUNTED(u"&Tolerance *** :"), TV_COUNTED(u"(***) 計算精度(&T)："),
     TV_COUNTED(u"NLOpt_ListBox1"),
     TV_COUNTED(u"* Mng only   ** Assumed same as variable cells if blank   *** Except for "
                u"Optif0"),
     TV_COUNTED(u"(*) Mngのときに必要   (**) 省略時変数セル範囲と同じ   (***) Optif0では無効")});

const XCHAR *const method_texts[] = {TV_COUNTED(u"Optif0"), TV_COUNTED(u"Mnf"),
                                     TV_COUNTED(u"Mng *"), TV_COUNTED(u"Subplex")};
const method_list methods = {TV_COUNTED(u"NLOpt_ListBox1"), method_texts, 4};

const vector_param_table params = make_vector_params(nlopt.saved, item);

// The first cell of the function-value reference, coerced: an empty cell reads 0.
void read_value(double *f) {
  read_block(nlopt.v.frame, &nlopt.v.function, 1, 1, 1, f, item.function);
}

void TV_CDECL nlopt_fcn(int, const double *x, double *f) {
  write_point(nlopt.v, x);
  read_value(f);
}

// The point of count nf on the sheet: written and recalculated unless it is the last written.
void write_counted_point(const double *x, int nf) {
  if (nlopt.evaluated && nf == nlopt.last_count) return;
  write_point(nlopt.v, x);
  nlopt.evaluated = true;
  nlopt.last_count = nf;
}

void TV_CDECL nlopt_calcf(int, const double *x, int *nf, double *f) {
  write_counted_point(x, *nf);
  read_value(f);
}

void TV_CDECL nlopt_calcg(int n, const double *x, int *nf, double *g) {
  write_counted_point(x, *nf);
  read_function_values(nlopt.v.frame, &nlopt.v.extra, n, g, item.extra);
}

int nlopt_compute(XLOPER12 *definition, int bound) {
  begin_compute();
  if (setjmp(nlopt.v.frame.jump) != 0) return callback_gave_up(nlopt.v.frame);
  vector_state &s = nlopt.v;
  vector_fields in;
  field_reads f{definition};
  read_vector_fields(f, item, s, in);
  if (f.failed != 0) return refuse(f.failed);
  int n = in.n, method = in.method;
  double tol = in.tolerance;

  if (n <= 1) return refuse(item.n);
  if (!holds_vector(&s.variable, n)) return refuse(item.variable);
  if (!holds_vector(&s.function, 1)) return refuse(item.function);
  if (method == method_mng && !holds_vector(&s.extra, n)) return refuse(item.extra);
  if (!resolve_end(in.start, s, n)) return refuse(in.start.item);
  if (!resolve_end(in.output, s, n)) return refuse(in.output.item);
  // Optif0 takes no tolerance.
  if (method != method_optif0 && tol < 0) return refuse(item.tolerance);
  if (method < 1 || method > bound) return refuse(item.method);

  s.n = n;
  if (make_variable_multi(s) != 0) return no_memory();
  nlopt.evaluated = false;
  // n is at most the sheet's 2^20 rows, so the sizes are exact in 64 bits.
  std::int64_t nn = n;
  std::int64_t lwrk = (nn + 11) * nn;
  std::int64_t lv = (nn + 17) * nn / 2 + 77;
  std::int64_t lwork = (nn + 4) * nn + 2 * nn + 1;
  double *x = pool_doubles(n), *xpls = nullptr, *wrk = nullptr, *d = nullptr, *v = nullptr,
         *work = nullptr;
  int *iv = nullptr, *iwork = nullptr;
  bool taken = x != nullptr;
  if (method == method_optif0) {
    xpls = pool_doubles(n);
    wrk = pool_doubles(lwrk);
    taken = taken && xpls != nullptr && wrk != nullptr;
  } else if (method == method_subplex) {
    work = pool_doubles(lwork);
    iwork = pool_ints(2 * nn);
    taken = taken && work != nullptr && iwork != nullptr;
  } else {
    d = pool_doubles(n);
    v = pool_doubles(lv);
    iv = pool_ints(liv);
    taken = taken && d != nullptr && v != nullptr && iv != nullptr;
  }
  if (!taken) return no_memory();
  if (read_along(&in.start.ref, n, x) != 0) return bad_cell(in.start.item);

  int info = -1;
  if (method == method_optif0) {
    auto *optif0 = bind<decltype(&_optif0)>(s.frame, "_optif0");
    if (optif0 == nullptr) return entry_not_found();
    double fpls;
    optif0(n, x, nlopt_fcn, xpls, &fpls, wrk, int(lwrk), &info);
    write_along(&in.output.ref, n, xpls, info == 0);
    return end_compute();
  }
  if (method == method_subplex) {
    auto *subplex = bind<decltype(&_subplex)>(s.frame, "_subplex");
    if (subplex == nullptr) return entry_not_found();
    double scale = -1.0, fx;  // a negative scale: its magnitude for every variable
    int nfe;
    subplex(n, x, nlopt_fcn, tol, 1000, &scale, &fx, &nfe, n, n, 0, 0, 0.0, 0, 1.0, 0.5, 2.0, 0.5,
            0.25, 0.1, 0, 1, 1.0, work, int(lwork), iwork, 2 * n, &info);
  } else {
    for (int k = 0; k < n; ++k) d[k] = 1.0;
    auto *ivset = bind<decltype(&_ivset)>(s.frame, "_ivset");
    if (ivset == nullptr) return entry_not_found();
    ivset(2, v, int(lv), iv, liv);
    v[v_tolerance] = tol;
    if (method == method_mnf) {
      auto *mnf = bind<decltype(&_mnf)>(s.frame, "_mnf");
      if (mnf == nullptr) return entry_not_found();
      mnf(n, x, nlopt_calcf, d, 0, v, int(lv), iv, liv, &info);
    } else {
      auto *mng = bind<decltype(&_mng)>(s.frame, "_mng");
      if (mng == nullptr) return entry_not_found();
      mng(n, x, nlopt_calcf, nlopt_calcg, d, 0, v, int(lv), iv, liv, &info);
    }
  }
  write_along(&in.output.ref, n, x, info == 0);
  return end_compute();
}

}  // namespace

const command_description nlopt_command = {
    &nlopt.v.frame, tables.en,      tables.ja,    dialog_rows,  &methods,
    &methods,       params.entries, params.count, item.compute, nlopt_compute,
};

}  // namespace tv::solver
