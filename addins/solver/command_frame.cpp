/*
 * Runs a solver command's dialog and gives its Compute and callbacks their shared helpers.
 * run_command loads the core library, or the lite edition if that fails, and builds the dialog and
 * optional method list. dialog_loop then shows the dialog repeatedly, copies its answer into the
 * saved fields and calls Compute or Save/Restore. At the end it frees the cells, empties the work
 * pool and closes the library. Compute helpers show a message and return the item to focus.
 * Callbacks write variable cells, recalculate and read function cells; on an unusable value they
 * store the item in the frame and longjmp to Compute's setjmp.
 */
#include "command_frame.h"

#include <cstdint>
#include <cstdlib>

#include "int_range.h"
#include "work_pool.h"

namespace tv::solver {

// The x64 build loads the x64 names; the 32-bit build the _32 names.
const char *const core_library_name = sizeof(void *) == 8 ? "Tarvex" : "Tarvex_32";
const char *const lite_library_name = sizeof(void *) == 8 ? "TarvexLite" : "TarvexLite_32";

namespace {

// The item that has the focus when a showing follows a Compute that answered 0.
constexpr int default_focus = 3;

// The address the platform loader takes to find the add-in's own folder.
void anchor() {}

// Null only when neither name can be opened; run_command then shows "DLL not found" and answers 1.
tv::dynlib_handle load_core_library() {
  tv::dynlib_handle lib = tv::dynlib_open(core_library_name, reinterpret_cast<const void *>(&anchor));
  if (lib == nullptr)
    lib = tv::dynlib_open(lite_library_name, reinterpret_cast<const void *>(&anchor));
  return lib;
}

// The method list defined under its name, so that the list box's row can name it. 0, or 1 when
// there is no memory for it (*cells is then null).
int define_method_list(const method_list &methods, XLOPER12 **cells) {
  *cells = static_cast<XLOPER12 *>(std::malloc(std::size_t(methods.count) * sizeof(XLOPER12)));
  // *cells is then null, so run_command's later free of it does nothing.
  if (*cells == nullptr) return 1;
  XLOPER12 list, name, answer;
  build_list(&list, *cells, methods);
  make_str_oper(const_cast<XCHAR *>(methods.name), &name);
  // Excel's answer is released only after a successful call; a failed definition still lets the
  // function answer 0.
  if (Excel12(xlfSetName, &answer, 2, &name, &list) == xlretSuccess) release_value(&answer);
  return 0;
}

// One run of the dialog loop after the definition is built. Ends on FALSE (Exit, Esc), on any
// other answer that is not a multi (an error: the dialog cannot be shown) and on a failed call:
// showing the dialog again could only meet the same answer.
void dialog_loop(const command_description &c, XLOPER12 *definition, int bound) {
  // The first showing, before any Compute, also puts the focus on item 3.
  dlg_set_focus(definition, default_focus);
  for (;;) {
    XLOPER12 answer;
    if (!show_dialog(definition, &answer)) return;
    if (kind_of(&answer) != xltypeMulti) {
      release_value(&answer);
      return;
    }
    // The typed fields go into the saved values first, then back into the definition as numbers,
    // so a reshown dialog keeps what was entered.
    get_params(&answer, c.params, c.param_count);
    int chosen = dlg_get_choice(&answer);
    dlg_set_focus(definition, chosen);
    put_number_params(definition, c.params, c.param_count);
    release_value(&answer);
    // Compute's answer picks the focus: refuse(9) puts it on the tolerance, item 9; 0 (done,
    // no_memory, entry_not_found) goes back to item 3.
    if (chosen == c.compute_item) {
      int r = c.compute(definition, bound);
      dlg_set_focus(definition, r != 0 ? r : default_focus);
    } else {
      // Save/Restore may replace the saved values, so they are written into the definition again
      // before the next showing.
      save_restore_dialog(c.param_count, c.params);
      put_number_params(definition, c.params, c.param_count);
    }
  }
}

}  // namespace

// Answers 1 on every path: no library, no memory, or the dialog ended.
int run_command(const command_description &c) {
  command_frame &frame = *c.frame;
  frame.library = load_core_library();
  if (frame.library == nullptr) {
    show_message(msg_dll_not_found);
    return 1;
  }
  bool japanese = current_language() == language::japanese;
  auto *cells =
      static_cast<XLOPER12 *>(std::malloc(std::size_t(c.dialog_rows) * dialog_columns * sizeof(XLOPER12)));
  XLOPER12 *list_cells = nullptr;
  const method_list *methods = japanese ? c.methods_ja : c.methods_en;
  // A command without a method list skips the definition, and Compute then gets a bound of 0.
  if (cells == nullptr || (methods != nullptr && define_method_list(*methods, &list_cells) != 0)) {
    show_message(msg_no_memory);
  } else {
    XLOPER12 definition;
    build_dialog(&definition, cells, japanese ? c.dialog_ja : c.dialog_en, c.dialog_rows);
    put_params(&definition, c.params, c.param_count);
    dialog_loop(c, &definition, methods != nullptr ? methods->count : 0);
  }
  // The pool is emptied here too, because a callback's jump returns through callback_gave_up
  // without end_compute and leaves the last Compute's blocks allocated.
  std::free(list_cells);
  std::free(cells);
  addin::pool_free_all();
  tv::dynlib_close(frame.library);
  frame.library = nullptr;
  return 1;
}

// ---- Compute ----

void begin_compute() { addin::pool_free_all(); }

int end_compute() {
  addin::pool_free_all();
  return 0;
}

int refuse(int item) {
  show_message(msg_invalid_input);
  return item;
}

int no_memory() {
  show_message(msg_no_memory);
  return 0;
}

int bad_cell(int item) {
  show_message(msg_invalid_cell);
  return item;
}

int entry_not_found() {
  show_message(msg_dll_not_found);
  return 0;
}

// After the longjmp only failed_item, set by give_up just before the jump, is read.
int callback_gave_up(const command_frame &frame) { return refuse(frame.failed_item); }

void read_ref(field_reads &f, int item, XLOPER12 *out) {
  out->xltype = xltypeNil;
  // After the first failure the later reads are skipped and leave their out values nil or 0, so
  // Compute must test f.failed before using any of them.
  if (f.failed == 0 && dlg_get_ref(f.definition, item, out) != 0) f.failed = item;
}

void read_number(field_reads &f, int item, double *out) {
  *out = 0;
  if (f.failed == 0 && dlg_get_number(f.definition, item, out) != conv_ok) f.failed = item;
}

void read_int(field_reads &f, int item, int *out) {
  *out = 0;
  if (f.failed == 0 && dlg_get_int(f.definition, item, out) != conv_ok) f.failed = item;
}

double *pool_doubles(std::int64_t n) {
  // A negative count or one above INT32_MAX gives null rather than a wrapped int: 3e9 doubles
  // never become a negative n.
  if (!addin::fits_int(n)) return nullptr;
  return addin::pool_alloc_doubles(int(n));
}

int *pool_ints(std::int64_t n) {
  if (!addin::fits_int(n)) return nullptr;
  return addin::pool_alloc_ints(int(n));
}

void *bind_entry(const command_frame &frame, const char *name) {
  return tv::dynlib_symbol(frame.library, name);
}

// ---- References as vectors ----

int ref_rows(const XLOPER12 *ref) {
  int rows, columns;
  ref_get_size(ref, &rows, &columns);
  return rows;
}

int ref_columns(const XLOPER12 *ref) {
  int rows, columns;
  ref_get_size(ref, &rows, &columns);
  return columns;
}

// A tie counts as a column vector: 1x1 and 3x3 references are read down their first column.
bool is_row_vector(const XLOPER12 *ref) { return ref_rows(ref) < ref_columns(ref); }

bool holds_vector(const XLOPER12 *ref, int n) {
  int rows, columns;
  ref_get_size(ref, &rows, &columns);
  // A 2x5 reference holds a vector of 5 but not one of 6.
  return rows > 0 && columns > 0 && (rows >= n || columns >= n);
}

int read_cell_number(XLOPER12 *ref, int row, int column, double *x) {
  XLOPER12 v;
  get_cell_value(ref, row, column, &v);
  // v is released whatever the conversion answered.
  int code = oper_to_double(&v, x);
  release_value(&v);
  return code;
}

cell_position cell_along(bool row, int k) {
  if (row) return {0, k};
  return {k, 0};
}

cell_position cell_along(const XLOPER12 *ref, int k) { return cell_along(is_row_vector(ref), k); }

int read_along(XLOPER12 *ref, int n, double *x) {
  const bool row = is_row_vector(ref);
  for (int k = 0; k < n; ++k) {
    cell_position c = cell_along(row, k);
    // An empty cell (conv_empty) does not stop the walk; that x[k] is 0 and reading goes on.
    if (read_cell_number(ref, c.row, c.column, &x[k]) == conv_other) return 1;
  }
  return 0;
}

void write_cell_number(XLOPER12 *ref, int row, int column, double x) {
  XLOPER12 v;
  make_num_oper(x, &v);
  set_cell_value(ref, row, column, &v);
}

void write_cell_error(XLOPER12 *ref, int row, int column, int code) {
  XLOPER12 v;
  make_err_oper(code, &v);
  set_cell_value(ref, row, column, &v);
}

void write_cell_result(XLOPER12 *ref, int row, int column, bool ok, double x) {
  if (ok)
    write_cell_number(ref, row, column, x);
  else
    write_cell_error(ref, row, column, xlerrNum);
}

void write_along(XLOPER12 *ref, int n, const double *x, bool ok) {
  const bool row = is_row_vector(ref);
  for (int k = 0; k < n; ++k) {
    cell_position c = cell_along(row, k);
    // When not ok, x is never read.
    write_cell_result(ref, c.row, c.column, ok, ok ? x[k] : 0.0);
  }
}

// ---- Commands over one variable cell ----

void read_scalar_fields(field_reads &f, scalar_command_state &s, XLOPER12 *range,
                        double *tolerance) {
  read_ref(f, item_variable, &s.variable);
  read_ref(f, item_function, &s.function);
  read_ref(f, item_range, range);
  read_number(f, item_tolerance, tolerance);
}

int check_scalar_fields(const scalar_command_state &s, const XLOPER12 *range, int range_columns,
                        double tolerance) {
  if (!holds_vector(&s.variable, 1)) return item_variable;
  if (!holds_vector(&s.function, 1)) return item_function;
  // range_columns is the number of columns each row must offer; a row giving two ends needs 2.
  if (ref_rows(range) < 1 || ref_columns(range) < range_columns) return item_range;
  if (tolerance < 0) return item_tolerance;
  return 0;
}

int read_row_ends(XLOPER12 *range, int row, int count, double *x, int answer_column) {
  for (int j = 0; j < count; ++j) {
    int code = read_cell_number(range, row, j, &x[j]);
    // Only a non-numeric cell writes #VALUE!; an empty one returns conv_empty silently, which ends
    // for_each_row's run.
    if (code == conv_other) write_cell_error(range, row, answer_column, xlerrValue);
    if (code != conv_ok) return code;
  }
  return conv_ok;
}

// ---- Callbacks ----

void give_up(command_frame &frame, int item) {
  frame.failed_item = item;
  // Control resumes in Compute's setjmp with 1, and Compute returns through callback_gave_up.
  std::longjmp(frame.jump, 1);
}

void write_variable(command_frame &frame, XLOPER12 *variable, double x, int variable_item) {
  XLOPER12 v;
  make_num_oper(x, &v);
  // A trial value the sheet refuses would leave the function cells showing an earlier point.
  if (set_cell_value(variable, 0, 0, &v) != 0) give_up(frame, variable_item);
}

double evaluate_scalar(command_frame &frame, XLOPER12 *variable, int variable_item,
                       XLOPER12 *function, int function_item, double x) {
  write_variable(frame, variable, x, variable_item);
  calc_sheet();
  double y;
  // An empty function cell gives y = 0, as read_cell_number sets it.
  if (read_cell_number(function, 0, 0, &y) == conv_other) give_up(frame, function_item);
  return y;
}

double evaluate_scalar(scalar_command_state &s, double x) {
  return evaluate_scalar(s.frame, &s.variable, item_variable, &s.function, item_function, x);
}

void write_variables(command_frame &frame, XLOPER12 *variable, XLOPER12 *multi, int n,
                     const double *x, int variable_item) {
  doubles_to_multi(n, x, multi);
  bool row = is_row_vector(variable);
  // A row variable reference receives a 1 x n block, any other an n x 1 block.
  if (set_range_values(variable, row ? 1 : n, row ? n : 1, multi) != 0)
    give_up(frame, variable_item);
  calc_sheet();
}

void read_block(command_frame &frame, XLOPER12 *ref, int m, int n, int ld, double *out, int item) {
  XLOPER12 v;
  // On a failed coercion give_up jumps away before v is touched.
  if (coerce_range(ref, m, n, &v) != 0) give_up(frame, item);
  if (multi_to_doubles(&v, m, n, ld, out) != 0) give_up(frame, item);  // it released v
}

void read_function_values(command_frame &frame, XLOPER12 *ref, int n, double *out, int item) {
  // For the column case ld = n, so out[i + n*0] fills out[0..n) in order, as the row case with ld
  // = 1 does.
  if (is_row_vector(ref))
    read_block(frame, ref, 1, n, 1, out, item);
  else
    read_block(frame, ref, n, 1, n, out, item);
}

}  // namespace tv::solver
