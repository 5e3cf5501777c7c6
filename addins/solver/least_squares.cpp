// fNLLsq: the N variable cells that minimise the sum of squares of M function-value cells
// (M >= N >= 1). Four methods: _lmdif1 (the core library's), _lmder1, _n2f and _n2g
// (solver_entries.h); Lmder1 and N2g also read the M x N Jacobian cells.
#include <algorithm>
#include <csetjmp>
#include <cstdint>
#include <iterator>

#include "solver_entries.h"
#include "tarvex.h"
#include "vector_commands.h"

namespace tv::solver {

namespace {

// The items: M's box is 3, N's 5, the Jacobian cells' box item.extra (11), Compute 21.
enum { item_m = 3 };
constexpr vector_items item = vector_items_from(5);
enum { method_lmdif1 = 1, method_lmder1 = 2, method_n2f = 3, method_n2g = 4 };

constexpr int dialog_rows = 25;
// The element of v that holds the tolerance for _n2f and _n2g.
constexpr int v_tolerance = 32;

struct nllsq_state {
  vector_state v;
  // Saved fields: M, and those from the N box down.
  double m_field = 1;
  vector_saved_fields saved{1};
};
nllsq_state nllsq;

// M and N side by side, each box 60 wide.
dialog_item count_box(const XCHAR *x, const XCHAR *x_ja) {
  dialog_item box = int_box_item(TV_COUNTED(u"26"));
  box.x = x;
  box.x_ja = x_ja;
  box.width = TV_COUNTED(u"60");
  return box;
}
dialog_item n_label() {
  dialog_item label = label_item(TV_COUNTED(u"30"), TV_COUNTED(u"# of variables &N (N > 0) :"),
                                 TV_COUNTED(u"変数の数 &N (N > 0)："));
  label.x = TV_COUNTED(u"322");
  label.x_ja = TV_COUNTED(u"292");
  return label;
}
const dialog_item count_items[] = {
    label_item(TV_COUNTED(u"30"), TV_COUNTED(u"# of functions &M (M >= N) :"),
               TV_COUNTED(u"関数の数 &M (M >= N)：")),
    count_box(TV_COUNTED(u"234"), TV_COUNTED(u"214")),
    n_label(),
    count_box(TV_COUNTED(u"498"), TV_COUNTED(u"464")),
};
const dialog_tables<dialog_rows> tables = make_vector_dialog(
    title_item(TV_HELP_EN(u"nllsq"), TV_HELP_JA(u"nllsq"), TV_COUNTED(u"420"),
               TV_COUNTED(u"Nonlinear Least Squares Approximation"),
               TV_COUNTED(u"非線形最小二乗法")),
    count_items,
    {TV_COUNTED(u"&Function value cells :"), TV_COUNTED(u"関数値セル範囲(&F)："),
     TV_COUNTED(u"&Jacobian cells * :"), TV_COUNTED(u"(*) ヤコビ行列セル範囲(&J)："),
     TV_COUNTED(u"&Tolerance :"), TV_COUNTED(u"計算精度(&T)："), TV_COUNTED(u"NLLsq_ListBox1"),
     TV_COUNTED(u"* Used for Lmder1 and N2g only    ** Assumed same as variable cells if blank"),
     TV_COUNTED(u"(*) Lmder1およびN2gのときに必要   (**) 省略時変数セル範囲と同じとみなす")});

const XCHAR *const method_texts[] = {TV_COUNTED(u"Lmdif1"), TV_COUNTED(u"Lmder1 *"),
                                     TV_COUNTED(u"N2f"), TV_COUNTED(u"N2g *")};
const method_list methods = {TV_COUNTED(u"NLLsq_ListBox1"), method_texts, 4};

const vector_param_table params = make_vector_params(nllsq.saved, item, &nllsq.m_field);

void TV_CDECL nllsq_fcn_jac(int m, int n, const double *x, double *fvec, int ldfjac, double *fjac,
                            int *iflag) {
  write_point(nllsq.v, x);
  if (*iflag == 1)
    read_function_values(nllsq.v.frame, &nllsq.v.function, m, fvec, item.function);
  else if (*iflag == 2)
    read_block(nllsq.v.frame, &nllsq.v.extra, m, n, ldfjac, fjac, item.extra);
}

void TV_CDECL nllsq_fcn(int m, int n, const double *x, double *fvec, int *) {
  int iflag = 1;
  nllsq_fcn_jac(m, n, x, fvec, m, nullptr, &iflag);
}

void TV_CDECL nllsq_calcr(int m, int n, const double *x, int *, double *r) {
  int iflag = 1;
  nllsq_fcn_jac(m, n, x, r, m, nullptr, &iflag);
}

void TV_CDECL nllsq_calcj(int m, int n, const double *x, int *, double *j) {
  int iflag = 2;
  nllsq_fcn_jac(m, n, x, j, m, j, &iflag);
}

int nllsq_compute(XLOPER12 *definition, int bound) {
  begin_compute();
  if (setjmp(nllsq.v.frame.jump) != 0) return callback_gave_up(nllsq.v.frame);
  vector_state &s = nllsq.v;
  int m;
  vector_fields in;
  field_reads f{definition};
  read_int(f, item_m, &m);
  read_vector_fields(f, item, s, in);
  if (f.failed != 0) return refuse(f.failed);
  int n = in.n, method = in.method;
  double tol = in.tolerance;

  if (m < n) return refuse(item_m);
  if (n <= 0) return refuse(item.n);
  if (!holds_vector(&s.variable, n)) return refuse(item.variable);
  if (!holds_vector(&s.function, m)) return refuse(item.function);
  // The Jacobian is read as its first M x N block: a range with fewer rows or fewer columns
  // could only fail inside the solver, at its first Jacobian.
  if ((method == method_lmder1 || method == method_n2g) &&
      (ref_rows(&s.extra) < m || ref_columns(&s.extra) < n))
    return refuse(item.extra);
  if (!resolve_end(in.start, s, n)) return refuse(in.start.item);
  if (!resolve_end(in.output, s, n)) return refuse(in.output.item);
  // Lmdif1 takes a negative tolerance and refuses it with an info of its own.
  if (method != method_lmdif1 && tol < 0) return refuse(item.tolerance);
  if (method < 1 || method > bound) return refuse(item.method);

  s.n = n;
  if (make_variable_multi(s) != 0) return no_memory();
  // m and n are at most the sheet's 2^20 rows (the cells hold them), so the sizes are exact in
  // 64 bits; M x N passes the int range from N of about 2,040 with M at 2^20.
  std::int64_t mm = m, nn = n;
  std::int64_t lwa = (mm + 6) * nn + 2 * mm;
  std::int64_t lv = (mm + 2 * nn + 17) * nn + 2 * mm + 105;
  std::int64_t liv = nn + 82;
  double *x = pool_doubles(n), *fvec = nullptr, *fjac = nullptr, *wa = nullptr, *v = nullptr;
  int *iwa = nullptr, *iv = nullptr;
  bool taken = x != nullptr;
  if (method == method_lmdif1 || method == method_lmder1) {
    fvec = pool_doubles(m);
    if (method == method_lmder1) {
      fjac = pool_doubles(mm * nn);
      taken = taken && fjac != nullptr;
    }
    wa = pool_doubles(lwa);
    iwa = pool_ints(n);
    taken = taken && fvec != nullptr && wa != nullptr && iwa != nullptr;
  } else {
    v = pool_doubles(lv);
    iv = pool_ints(liv);
    taken = taken && v != nullptr && iv != nullptr;
  }
  if (!taken) return no_memory();
  if (read_along(&in.start.ref, n, x) != 0) return bad_cell(in.start.item);

  int info = -1;
  if (method == method_lmdif1) {
    auto *lmdif1 = bind<decltype(&_lmdif1)>(s.frame, "_lmdif1");
    if (lmdif1 == nullptr) return entry_not_found();
    lmdif1(nllsq_fcn, m, n, x, fvec, tol, wa, int(lwa), iwa, &info);
  } else if (method == method_lmder1) {
    auto *lmder1 = bind<decltype(&_lmder1)>(s.frame, "_lmder1");
    if (lmder1 == nullptr) return entry_not_found();
    lmder1(nllsq_fcn_jac, m, n, x, fvec, m, fjac, tol, iwa, wa, int(lwa), &info);
  } else {
    // The pool hands out memory as an earlier Compute left it: the methods start from zeroed
    // arrays with the tolerance alone set.
    std::fill(v, v + lv, 0.0);
    std::fill(iv, iv + liv, 0);
    v[v_tolerance] = tol;
    if (method == method_n2f) {
      auto *n2f = bind<decltype(&_n2f)>(s.frame, "_n2f");
      if (n2f == nullptr) return entry_not_found();
      n2f(m, n, x, nllsq_calcr, 0, v, int(lv), iv, int(liv), &info);
    } else {
      auto *n2g = bind<decltype(&_n2g)>(s.frame, "_n2g");
      if (n2g == nullptr) return entry_not_found();
      n2g(m, n, x, nllsq_calcr, nllsq_calcj, 0, v, int(lv), iv, int(liv), &info);
    }
  }
  write_along(&in.output.ref, n, x, info == 0);
  return end_compute();
}

}  // namespace

const command_description nllsq_command = {
    &nllsq.v.frame, tables.en,      tables.ja,    dialog_rows,  &methods,
    &methods,       params.entries, params.count, item.compute, nllsq_compute,
};

}  // namespace tv::solver
