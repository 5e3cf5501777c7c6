// The command frame: what the nine solver commands share. A command is described once (its dialog
// tables, its method list, its saved fields, its Compute function) and run_command does the rest:
// it loads the core library, shows the dialog in a loop, copies the answer into the saved fields,
// calls Compute on the Compute button and the Save/Restore dialog on the other one, and frees
// everything when the dialog closes. Compute reads and checks the fields, binds the solver by
// name in the loaded library and calls it with callbacks that evaluate the worksheet; a callback
// that meets an unusable worksheet value leaves the solver at once, by longjmp, back to Compute.
//
// ---- How to add a command ----
//
// 1. State. One static record per command, holding a command_frame and what its callbacks need
//    (the references they read and write, their sizes, the variable multi):
//
//        struct nleq_state {
//          command_frame frame;
//          XLOPER12 variable, function;  // resolved at each Compute, in the work pool
//          int n; XLOPER12 x_multi;
//          XCHAR variable_text[text_buffer_units], ...;  // saved text fields
//          double n_field = 2, tolerance = 1e-8, method = 1;  // saved number fields
//        };
//        nleq_state nleq;
//
//    A command over one variable cell (fNLEq1, fNLOpt1, the quadratures) holds a
//    scalar_command_state: the frame, the two references its callback uses and its four saved
//    fields, read and checked by read_scalar_fields and check_scalar_fields. A command over a
//    vector of variable cells (fNLEq, fNLOpt, fNLLsq) holds a vector_state and the
//    vector_saved_fields of vector_commands.h, whose make_vector_params and read_vector_fields
//    give its Save/Restore table and Compute's reads. A command that solves one problem per row
//    of a range runs them with for_each_row.
//
// 2. Tables. The dialog, described once for both languages (dialog_layout.h: dialog_item rows
//    made with title_item, group_item, label_item, the box items, list_item and BUTTON_ITEMS,
//    texts with TV_COUNTED and TV_HELP_EN / TV_HELP_JA; make_dialog_tables gives the two tables),
//    its method_list (or none; solver_entries.h declares the entries the core library lacks), and
//    its param_entry table (item, kind, address of the saved value) in Save/Restore order.
//
// 3. Compute(definition, bound) -> item (0 done; otherwise the item that gets the focus):
//
//        int nleq_compute(XLOPER12 *definition, int bound) {
//          begin_compute();                                   // empties the work pool
//          if (setjmp(nleq.frame.jump) != 0) return callback_gave_up(nleq.frame);
//          field_reads f{definition};
//          read_int(f, 3, &n); read_ref(f, 5, &nleq.variable); ... read_number(f, 15, &tol);
//          if (f.failed != 0) return refuse(f.failed);       // "Invalid input", focus there
//          if (n <= 1) return refuse(3);                     // the checks, in the command's order
//          ...
//          double *wa = pool_doubles((3 * std::int64_t(n) + 17) * n / 2);   // 64-bit sizes
//          if (init_multi(...) != 0 || x == nullptr || wa == nullptr) return no_memory();
//          if (read_along(start_ref, n, x) != 0) return bad_cell(11);       // start values
//          auto *hybrd1 = bind<decltype(&_hybrd1)>(nleq.frame, "_hybrd1");
//          if (hybrd1 == nullptr) return entry_not_found();
//          hybrd1(nleq_fcn, n, x, ...);                       // the solver, with its callback
//          write_along(output_ref, n, x, info == 0);          // numbers, or #NUM! everywhere
//          return end_compute();                              // empties the pool, answers 0
//        }
//
//    setjmp must be called in Compute itself (a helper that returned would leave a dead frame
//    behind the jump buffer). Locals that Compute changes after setjmp are not read after a jump:
//    callback_gave_up reads only the frame.
//
// 4. Callbacks, with the signatures of tarvex.h. The worksheet is the function: use
//    evaluate_scalar (one variable cell, one function cell) or write_variables + calc_sheet +
//    read_function_values (vectors, along each reference's orientation). These leave through the
//    frame's jump buffer with the given item when the sheet refuses the variables or a function
//    value is unusable; a callback must hold nothing that needs destroying or releasing when it
//    calls them (no std::vector, no value Excel handed out and not yet released).
//
// 5. The command: a command_description and
//        TV_EXPORT int TV_STDCALL fNLEq(void) { return run_command(nleq_command); }
//    in commands.cpp (the export list already names all nine).
//
// ---- How to test a command ----
//
// Through the stand-in Excel (hosts/excel), with the real add-in and core library: put the sheet's
// formulas as closed forms, script the dialog (what is typed into which item, which button), run
// the command, and look at the cells, the alerts, the dialogs shown (title, focus, fields) and
// the calls made. tests/addins/solver/solver_command_fixture.h gives the loaded add-in, helpers to
// script and to check that nothing Excel handed out is left unreleased; see
// tests/addins/solver/one_variable_test.cpp.
#ifndef TARVEX_SOLVER_COMMAND_FRAME_H
#define TARVEX_SOLVER_COMMAND_FRAME_H

#include <csetjmp>
#include <cstdint>

#include "dialogs.h"
#include "dynlib.h"
#include "excel_layer.h"
#include "xlcall.h"

namespace tv::solver {

// The part of a command's static state that the frame uses.
struct command_frame {
  tv::dynlib_handle library = nullptr;  // the core library, loaded while the dialog is shown
  std::jmp_buf jump;                    // armed by Compute, taken by the callbacks
  int failed_item = 0;                  // the item a callback gave up with
};

// Everything run_command needs to know of a command.
struct command_description {
  command_frame *frame;
  const dialog_row *dialog_en, *dialog_ja;  // the dialog in each language
  int dialog_rows;
  const method_list *methods_en, *methods_ja;  // null when the command has no method list
  const param_entry *params;                   // the saved fields, in Save/Restore order
  int param_count;
  int compute_item;  // the Compute button; any other button that closes the dialog is
                     // Save/Restore
  int (*compute)(XLOPER12 *definition, int bound);  // bound: the method list's length, or 0
};

// A command: loads the core library ("Tarvex", then "TarvexLite"; the _32 names in a 32-bit
// build) from the add-in's folder, shows the dialog until Exit, Esc or a dialog that cannot be
// shown, frees everything, answers 1.
int run_command(const command_description &command);

// The base names of the core library and of its reduced edition.
extern const char *const core_library_name;
extern const char *const lite_library_name;

// ---- Compute ----

// Compute's first step: the work pool is emptied of whatever an earlier Compute left.
void begin_compute();
// Compute's last step: the pool emptied; 0.
int end_compute();
// "Invalid input" with the focus on item k: returns k.
int refuse(int item);
// "Memory insufficient": returns 0 (the focus goes to the default item).
int no_memory();
// "Invalid value in referenced cell" with the focus on item k: returns k.
int bad_cell(int item);
// "DLL or entry not found": returns 0.
int entry_not_found();
// Where Compute lands when a callback gave up: "Invalid input", the callback's item.
int callback_gave_up(const command_frame &frame);

// Reads fields in item order; the first read that fails is remembered in `failed`, and later
// reads are skipped. An empty or non-numeric number or int field fails (the dialog loop keeps a
// box left empty empty, dialogs.h: empty_number, so this is where it is refused); an empty
// reference text reads as an empty reference (size 0 x 0); a text that is no reference fails.
struct field_reads {
  const XLOPER12 *definition;
  int failed = 0;
};
void read_ref(field_reads &f, int item, XLOPER12 *out);
void read_number(field_reads &f, int item, double *out);
void read_int(field_reads &f, int item, int *out);

// n doubles or ints from the work pool for an array whose length the library takes as an int:
// null when n is negative or beyond the int range (no such array can be handed over) or when the
// pool refuses; Compute then answers "Memory insufficient". Form n in 64 bits: products such as
// (3N + 17)N/2 or M*N pass 2^31 with sheet-sized counts.
double *pool_doubles(std::int64_t n);
int *pool_ints(std::int64_t n);

// The entry `name` of the loaded library, or null.
void *bind_entry(const command_frame &frame, const char *name);
template <typename Entry>
Entry bind(const command_frame &frame, const char *name) {
  return reinterpret_cast<Entry>(bind_entry(frame, name));
}

// ---- References as vectors ----
// A reference with fewer rows than columns is a row vector (its values run along its first row);
// any other is a column vector (down its first column).
bool is_row_vector(const XLOPER12 *ref);
// Number of rows and columns.
int ref_rows(const XLOPER12 *ref);
int ref_columns(const XLOPER12 *ref);
// Whether the reference holds n values along one of its directions (at least n rows or at least n
// columns); an empty reference holds none.
bool holds_vector(const XLOPER12 *ref, int n);
// The k-th cell along the reference (from 0): (0, k) of a row vector, (k, 0) of any other.
struct cell_position {
  int row, column;
};
cell_position cell_along(const XLOPER12 *ref, int k);
// The same for a walk that has decided the direction once: row is is_row_vector(ref).
cell_position cell_along(bool row, int k);
// Reads n numbers along the reference into x: an empty cell reads 0. 1 at the first cell that is
// neither a number nor empty.
int read_along(XLOPER12 *ref, int n, double *x);
// Writes x[0..n) along the reference when ok, else #NUM! into each of the n cells.
void write_along(XLOPER12 *ref, int n, const double *x, bool ok);
// A number cell of a table: 0 a number, 1 empty, 2 anything else (conv_* codes); x 0 unless a
// number.
int read_cell_number(XLOPER12 *ref, int row, int column, double *x);
// Writes a number, or an error value, into cell (row, column).
void write_cell_number(XLOPER12 *ref, int row, int column, double x);
void write_cell_error(XLOPER12 *ref, int row, int column, int code);
// A result cell: the number x when ok (the method succeeded), else #NUM!.
void write_cell_result(XLOPER12 *ref, int row, int column, bool ok, double x);

// ---- Commands over one variable cell ----
// fNLEq1, fNLOpt1, fQuad, fQuad2 and fQuad3 evaluate one function-value cell of one variable cell
// and open with the same four fields: the variable cell (item 3), the function-value cell
// (item 5), the range of rows (item 7) and the tolerance (item 9).
enum { item_variable = 3, item_function = 5, item_range = 7, item_tolerance = 9 };
// What such a command keeps: its frame, the two references its callback uses (resolved at each
// Compute) and the four fields' saved values.
struct scalar_command_state {
  command_frame frame;
  XLOPER12 variable, function;
  XCHAR variable_text[text_buffer_units] = {0};
  XCHAR function_text[text_buffer_units] = {0};
  XCHAR range_text[text_buffer_units] = {0};
  double tolerance = 1e-8;
};
// Reads the four fields in item order: the two references into s, the range and the tolerance
// out.
void read_scalar_fields(field_reads &f, scalar_command_state &s, XLOPER12 *range,
                        double *tolerance);
// Their checks, in order: 0, or the item refused. Either cell reference needs a row and a column;
// the range a row and at least range_columns columns; the tolerance must not be negative.
int check_scalar_fields(const scalar_command_state &s, const XLOPER12 *range, int range_columns,
                        double tolerance);
// The callback of such a command: evaluate_scalar with its two references and items.
double evaluate_scalar(scalar_command_state &s, double x);
// The numbers a row gives its problem, x[0..count) from columns 0..count-1, for a command that
// writes the row's answer into column answer_column: conv_ok when all are numbers; conv_empty when
// the first that is not a number is empty (the run ends there); conv_other when it holds anything
// else, and #VALUE! has been written as the row's answer.
int read_row_ends(XLOPER12 *range, int row, int count, double *x, int answer_column);
// The run over the rows of such a range, from the first: solve(row, x) for each row whose count
// (1 or 2) numbers x were read, until a row ends the run. solve answers false to stop the run (the
// library lacks the method's entry); for_each_row then answers false.
template <typename Solve>
bool for_each_row(XLOPER12 *range, int count, int answer_column, Solve solve) {
  int rows = ref_rows(range);
  for (int i = 0; i < rows; ++i) {
    double x[2];
    int code = read_row_ends(range, i, count, x, answer_column);
    if (code == conv_empty) break;
    if (code == conv_ok && !solve(i, x)) return false;
  }
  return true;
}

// ---- Callbacks ----
// Leaves the library routine and lands in Compute's setjmp with `item`. Never returns.
[[noreturn]] void give_up(command_frame &frame, int item);
// x into the first cell of the reference; gives up with variable_item when the sheet refuses it.
void write_variable(command_frame &frame, XLOPER12 *variable, double x, int variable_item);
// The scalar form: x into the first variable cell, recalculation, the first function cell read
// (an empty cell reads 0). Gives up with variable_item when the sheet refuses x, with
// function_item when the function cell is neither a number nor empty.
double evaluate_scalar(command_frame &frame, XLOPER12 *variable, int variable_item,
                       XLOPER12 *function, int function_item, double x);
// The vector form, in two steps. Writes x[0..n) into the variable cells through the variable
// multi (n cells, oriented as the variable reference, made by init_multi); gives up with
// variable_item when the sheet refuses them. Then recalculates.
void write_variables(command_frame &frame, XLOPER12 *variable, XLOPER12 *multi, int n,
                     const double *x, int variable_item);
// Reads an m x n block of numbers (a vector: 1 x n along a row reference, n x 1 down a column
// reference; or a matrix) into out[i + ld*j]; gives up with item when the range is too small or a
// cell is not a number (empty cells too).
void read_block(command_frame &frame, XLOPER12 *ref, int m, int n, int ld, double *out, int item);
// n values along the reference: read_block with 1 x n or n x 1 by the orientation.
void read_function_values(command_frame &frame, XLOPER12 *ref, int n, double *out, int item);

}  // namespace tv::solver

#endif
