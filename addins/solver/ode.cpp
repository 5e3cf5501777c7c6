// The initial value problem command fODE: y' = f(t, y) for N equations whose right-hand sides are
// worksheet formulas. The user names the cell of t, N cells of y, N cells computing dy/dt from
// them, and a range whose first row holds t0 and y0 and whose later rows each hold an output time
// in column 0 and receive y there in columns 1 to N. The integration goes on from row to row with
// the method's state kept between the calls. The methods are the core library's _derkf and
// entries that other libraries may offer (solver_entries.h).
#include <csetjmp>
#include <cstdint>
#include <iterator>

#include "command_frame.h"
#include "dialog_layout.h"
#include "ode.h"
#include "solver_entries.h"
#include "tarvex.h"

namespace tv::solver {

namespace {

enum {
  item_n = 3,
  item_t = 5,
  item_y = 7,
  item_dydt = 9,
  item_table = 11,
  item_ode_tolerance = 13,
  item_ode_method = 15,
  item_ode_compute = 18,
};

struct ode_state {
  command_frame frame;
  XLOPER12 t_cell, y_cells, dydt_cells;  // resolved at each Compute, used by the callback
  XLOPER12 y_multi;                      // carries y to the y cells
  // Saved fields.
  XCHAR t_text[text_buffer_units] = {0};
  XCHAR y_text[text_buffer_units] = {0};
  XCHAR dydt_text[text_buffer_units] = {0};
  XCHAR table_text[text_buffer_units] = {0};
  double n = 1, tolerance = 1e-8, method = 1;
};
ode_state ode;

// The callback of every method: t and y into their cells, recalculation, dy/dt read.
void ode_func(int n, double t, const double *y, double *yp) {
  write_variable(ode.frame, &ode.t_cell, t, item_t);
  write_variables(ode.frame, &ode.y_cells, &ode.y_multi, n, y, item_y);
  read_function_values(ode.frame, &ode.dydt_cells, n, yp, item_dydt);
}

// ---- The problem carried from row to row ----

struct ode_problem {
  int n;
  double t, *y;
  double rtol, atol;
  double *work;
  int lwork;
  int *iwork;
  int liwork;
  int info;
};

// The methods of the list, in its order: the entry, and the work sizes for n equations,
// lwork = a n^2 + b n + c doubles and liwork = d n + e ints.
struct ode_method {
  const char *entry;
  int a, b, c, d, e;
};
const ode_method ode_methods[] = {
    {"_derkf", 0, 9, 20, 0, 20},   {"_dopri5", 0, 10, 20, 0, 20}, {"_dop853", 0, 13, 20, 0, 20},
    {"_deabm", 0, 23, 124, 0, 61}, {"_debdf", 2, 12, 24, 1, 38},  {"_radau", 9, 26, 20, 5, 20},
};

// Formed in 64 bits: for a sheet-sized n the quadratic sizes exceed what an int holds.
void ode_work_sizes(const ode_method &m, std::int64_t n, std::int64_t *lwork,
                    std::int64_t *liwork) {
  *lwork = (m.a * n + m.b) * n + m.c;
  *liwork = m.d * n + m.e;
}

// A new problem from the current t and y: the tolerances as typed, the methods' optional inputs
// (the first 20 elements of each work array) at their defaults.
void start_problem(ode_problem &p, double tol) {
  p.rtol = p.atol = tol;
  for (int i = 0; i < 20; ++i) {
    p.work[i] = 0.0;
    p.iwork[i] = 0;
  }
  p.info = 0;
}

// One call of the method towards tout; false when the library lacks its entry.
bool advance(int method, ode_problem &p, double tout) {
  void *entry = bind_entry(ode.frame, ode_methods[method - 1].entry);
  if (entry == nullptr) return false;
  int n = p.n;
  switch (method) {
    case 1:
      reinterpret_cast<decltype(&_derkf)>(entry)(n, ode_func, &p.t, p.y, tout, &p.rtol, &p.atol, 0,
                                                 0, p.work, p.lwork, p.iwork, p.liwork, &p.info);
      break;
    case 2:
    case 3:
      reinterpret_cast<decltype(&_dopri5)>(entry)(n, ode_func, &p.t, p.y, tout, &p.rtol, &p.atol, 0,
                                                  nullptr, 0, p.work, p.lwork, p.iwork, p.liwork,
                                                  nullptr, nullptr, 0, nullptr, &p.info);
      break;
    case 4:
      reinterpret_cast<decltype(&_deabm)>(entry)(n, ode_func, &p.t, p.y, tout, &p.rtol, &p.atol, 0,
                                                 0, 0, p.work, p.lwork, p.iwork, p.liwork, &p.info);
      break;
    case 5:
      reinterpret_cast<decltype(&_debdf)>(entry)(n, ode_func, &p.t, p.y, tout, &p.rtol, &p.atol, 0,
                                                 0, 0, 0, 0, p.work, p.lwork, p.iwork, p.liwork,
                                                 &p.info);
      break;
    default: {
      // The last 8n doubles of the work array are the second array.
      int lwork1 = p.lwork - 8 * n;
      reinterpret_cast<decltype(&_radau)>(entry)(
          n, ode_func, &p.t, p.y, tout, &p.rtol, &p.atol, 0, nullptr, 0, n, n, nullptr, 0, n, n,
          nullptr, 0, p.work, lwork1, p.iwork, p.liwork, p.work + lwork1, 8 * n, &p.info);
      break;
    }
  }
  return true;
}

// Cells (row, 1) to (row, n): y when ok, else #NUM!.
void write_state(XLOPER12 *table, int row, int n, const double *y, bool ok) {
  for (int j = 0; j < n; ++j) write_cell_result(table, row, j + 1, ok, y[j]);
}

int ode_compute(XLOPER12 *definition, int bound) {
  begin_compute();
  if (setjmp(ode.frame.jump) != 0) return callback_gave_up(ode.frame);
  int n, method;
  XLOPER12 table;
  double tol;
  field_reads f{definition};
  read_int(f, item_n, &n);
  read_ref(f, item_t, &ode.t_cell);
  read_ref(f, item_y, &ode.y_cells);
  read_ref(f, item_dydt, &ode.dydt_cells);
  read_ref(f, item_table, &table);
  read_number(f, item_ode_tolerance, &tol);
  read_int(f, item_ode_method, &method);
  if (f.failed != 0) return refuse(f.failed);
  if (n <= 0) return refuse(item_n);
  if (!holds_vector(&ode.t_cell, 1)) return refuse(item_t);
  if (!holds_vector(&ode.y_cells, n)) return refuse(item_y);
  if (!holds_vector(&ode.dydt_cells, n)) return refuse(item_dydt);
  if (ref_rows(&table) < 1 || ref_columns(&table) < std::int64_t(n) + 1) return refuse(item_table);
  if (tol < 0) return refuse(item_ode_tolerance);
  if (method < 1 || method > bound) return refuse(item_ode_method);

  ode_problem p;
  p.n = n;
  std::int64_t lwork, liwork;
  ode_work_sizes(ode_methods[method - 1], n, &lwork, &liwork);
  if (init_multi(&ode.y_multi, n, is_row_vector(&ode.y_cells)) != 0) return no_memory();
  p.y = pool_doubles(n);
  p.work = pool_doubles(lwork);
  p.iwork = pool_ints(liwork);
  if (p.y == nullptr || p.work == nullptr || p.iwork == nullptr) return no_memory();
  p.lwork = int(lwork);
  p.liwork = int(liwork);

  // Row 0: t0 and y0, every cell a number (an empty cell is no start value).
  if (read_cell_number(&table, 0, 0, &p.t) != conv_ok) return bad_cell(item_table);
  for (int j = 0; j < n; ++j) {
    if (read_cell_number(&table, 0, j + 1, &p.y[j]) != conv_ok) return bad_cell(item_table);
  }
  start_problem(p, tol);
  int rows = ref_rows(&table);
  for (int k = 1; k < rows; ++k) {
    double tout;
    int code = read_cell_number(&table, k, 0, &tout);
    if (code == conv_empty) break;
    if (code == conv_other) {
      for (int j = 0; j < n; ++j) write_cell_error(&table, k, j + 1, xlerrValue);
      continue;
    }
    if (!advance(method, p, tout)) return entry_not_found();
    write_state(&table, k, n, p.y, p.info == 1);
    // A negative code ends the problem: passed back, it would only be refused again, and every
    // later row would fail with it. The next row starts afresh from where this one left t and y.
    if (p.info < 0) start_problem(p, tol);
  }
  return end_compute();
}

// ---- Tables ----

constexpr int ode_rows = 22;

const dialog_item ode_items[ode_rows] = {
    title_item(TV_HELP_EN(u"ode"), TV_HELP_JA(u"ode"), TV_COUNTED(u"414"),
               TV_COUNTED(u"Initial Value Problem of Ordinary Differential Equations"),
               TV_COUNTED(u"常微分方程式の初期値問題")),
    group_item(TV_COUNTED(u"310")),
    label_item(TV_COUNTED(u"30"), TV_COUNTED(u"# of dependent variables &N (> 0) :"),
               TV_COUNTED(u"従属変数(yi)の数 &N (N > 0)：")),
    int_box_item(TV_COUNTED(u"26")),
    label_item(TV_COUNTED(u"68"), TV_COUNTED(u"Independent &variable (t) cell :"),
               TV_COUNTED(u"独立変数(t)セル(&V)：")),
    reference_box_item(TV_COUNTED(u"64")),
    label_item(TV_COUNTED(u"106"), TV_COUNTED(u"Dependent variable (&yi) cells :"),
               TV_COUNTED(u"従属変数(yi)セル範囲(&Y)：")),
    reference_box_item(TV_COUNTED(u"102")),
    label_item(TV_COUNTED(u"144"), TV_COUNTED(u"&Differential equation (dyi/dt) cells :"),
               TV_COUNTED(u"微分式(dyi/dt)セル範囲(&D)：")),
    reference_box_item(TV_COUNTED(u"140")),
    label_item(TV_COUNTED(u"182"), TV_COUNTED(u"Initial values and output &range * :"),
               TV_COUNTED(u"(*) 初期値および出力セル範囲(&R)：")),
    reference_box_item(TV_COUNTED(u"178")),
    label_item(TV_COUNTED(u"216"), TV_COUNTED(u"&Tolerance :"), TV_COUNTED(u"計算精度(&T)：")),
    number_box_item(TV_COUNTED(u"214")),
    label_item(TV_COUNTED(u"254"), TV_COUNTED(u"&Program :"), TV_COUNTED(u"使用プログラム(&P)：")),
    list_item(TV_COUNTED(u"250"), TV_COUNTED(u"ODE_ListBox1")),
    label_item(TV_COUNTED(u"324"),
               TV_COUNTED(u"ODE is defined as dyi/dt = f(t, y1, y2, ..., yN) (i = 1, ..., N)"),
               TV_COUNTED(u"微分方程式を dyi/dt = f(t, y1, y2, ..., yN) (i = 1, ..., N) で表す")),
    label_item(
        TV_COUNTED(u"348"),
        TV_COUNTED(
            u"* Let t, y1, y2, ..., yN be one line and the first line gives the initial values"),
        TV_COUNTED(u"(*) t, y1, y2, ..., yN を1行とし, 最初の行には初期値を与える")),
    BUTTON_ITEMS(TV_COUNTED(u"380")),
};
const dialog_tables<ode_rows> ode_tables = make_dialog_tables(ode_items);

const XCHAR *const ode_methods_en[] = {
    TV_COUNTED(u"Derkf"),
    TV_COUNTED(u"Dopri5"),
    TV_COUNTED(u"Dop853"),
    TV_COUNTED(u"Deabm"),
    TV_COUNTED(u"Debdf (for stiff equations)"),
    TV_COUNTED(u"Radau (for stiff equations)"),
};
const XCHAR *const ode_methods_ja[] = {
    TV_COUNTED(u"Derkf"),
    TV_COUNTED(u"Dopri5"),
    TV_COUNTED(u"Dop853"),
    TV_COUNTED(u"Deabm"),
    TV_COUNTED(u"Debdf (スティフ方程式用)"),
    TV_COUNTED(u"Radau (スティフ方程式用)"),
};
const method_list ode_list_en = {TV_COUNTED(u"ODE_ListBox1"), ode_methods_en,
                                 int(std::size(ode_methods_en))};
const method_list ode_list_ja = {TV_COUNTED(u"ODE_ListBox1"), ode_methods_ja,
                                 int(std::size(ode_methods_ja))};

// The saved fields, in Save/Restore order.
const param_entry ode_params[] = {
    {item_n, param_number, &ode.n},
    {item_t, param_text, ode.t_text},
    {item_y, param_text, ode.y_text},
    {item_dydt, param_text, ode.dydt_text},
    {item_table, param_text, ode.table_text},
    {item_ode_tolerance, param_number, &ode.tolerance},
    {item_ode_method, param_number, &ode.method},
};

}  // namespace

const command_description ode_command = {
    &ode.frame,       ode_tables.en, ode_tables.ja, ode_rows,
    &ode_list_en,     &ode_list_ja,  ode_params,    int(std::size(ode_params)),
    item_ode_compute, ode_compute,
};

}  // namespace tv::solver
