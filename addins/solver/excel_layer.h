// The solver add-in's layer over Excel: counted strings, conversions between value records and
// doubles, ints and texts, references resolved from the texts typed into dialogs, cell reads and
// writes, recalculation, alerts and the add-in's five messages. The commands talk to the
// worksheet only through these operations.
//
// Conventions:
// - A counted string is UTF-16 text whose first unit holds its length. The commands' text buffers
//   hold text_buffer_units units: the count, at most text_max_units units and a terminating 0.
// - A resolved reference is a record of kind xltypeRef whose area list is a copy in the work pool
//   holding exactly one area, on the active sheet. Pool copies live until pool_free_all().
// - Operations that move or narrow a reference change the record in place and restore it before
//   they return, on every path; one reference must not be used by two operations at once.
// - Every value Excel hands the layer and the layer does not give to its caller is released here;
//   values given to the caller (get_cell_value, coerce_range) are the caller's to release with
//   release_value(), except that multi_to_doubles releases the value it is given.
#ifndef TARVEX_SOLVER_EXCEL_LAYER_H
#define TARVEX_SOLVER_EXCEL_LAYER_H

#include "xlcall.h"

namespace tv::solver {

// ---- Language ----
// Fixed when the add-in opens: Japanese when the system default locale was 1041 then.
enum class language { english, japanese };
void fix_language();
language current_language();

// ---- Counted strings ----
constexpr int text_buffer_units = 260;
constexpr int text_max_units = 258;
// dst := src (count, units, terminating 0). A text longer than 258 units is cut to 258; a null
// source gives the empty text.
void pstr_copy(XCHAR *dst, const XCHAR *src);

// ---- Value records ----
// Codes of the conversions.
enum { conv_ok = 0, conv_empty = 1, conv_other = 2 };
// int kind: its value; number kind: truncated toward zero, when it lies in the int range (a NaN or
// a number outside it is conv_other). Nil: conv_empty. Every other outcome puts 0 into *out.
int oper_to_int(const XLOPER12 *v, int *out);
// number kind: its value; int kind: converted. Otherwise 0.0, conv_empty for nil.
int oper_to_double(const XLOPER12 *v, double *out);
// string kind: copied with pstr_copy into the buffer. Otherwise the empty text.
int oper_to_pstr(const XLOPER12 *v, XCHAR *buf);
// Set a record (nothing happens for a null record). A string record points at the given counted
// text, which is not copied.
void make_int_oper(int i, XLOPER12 *v);
void make_num_oper(double x, XLOPER12 *v);
void make_str_oper(XCHAR *text, XLOPER12 *v);
void make_err_oper(int code, XLOPER12 *v);

// Reads an m x n block of numbers that Excel handed out (a coerced range) into dst[i + ld*j], and
// releases the value. A single number serves a 1 x 1 request only. 0 success, 1 failure (not a
// multi of at least m x n, or a cell that is not a number: empty cells, texts and errors fail).
int multi_to_doubles(XLOPER12 *v, int m, int n, int ld, double *dst);
// Cells 0..n-1 of the multi := the numbers x[0..n-1]; nothing when the multi has fewer cells.
void doubles_to_multi(int n, const double *x, XLOPER12 *multi);
// A multi of n cells from the work pool, 1 x n (is_row) or n x 1. 0, or 1 when n < 1 or the pool
// is refused.
int init_multi(XLOPER12 *multi, int n, bool is_row);

// ---- References ----
// Resolves a reference text. An empty text (nil or length 0) gives nil, successfully: its size is
// (0, 0). Otherwise TEXTREF; its first area, copied into the pool, taken on the active sheet (a
// text naming another sheet means the same cells of the active sheet). 0 success, 1 failure
// (not a reference, a full pool, Excel refusing); on failure out is nil.
int text_to_ref(const XLOPER12 *text, XLOPER12 *out);
// A copy of the reference's first area in the pool. 0, or 1 when the source is no reference or
// the pool is full.
int ref_copy(const XLOPER12 *ref, XLOPER12 *out);
// First row and column, or numbers of rows and columns; (0, 0) for any non-reference.
void ref_get_origin(const XLOPER12 *ref, int *row, int *column);
void ref_get_size(const XLOPER12 *ref, int *rows, int *columns);
// Sets the first row and column only (the last ones stay).
void ref_set_origin(int row, int column, XLOPER12 *ref);
// Last row := first row + rows - 1, last column := first column + columns - 1.
void ref_set_size(int rows, int columns, XLOPER12 *ref);

// ---- Cells ----
// The contents of the cell (di, dj) away from the reference's first cell, into out (nil for an
// empty cell; a string must be released by the caller). 0, or 1 when ref is no reference or
// Excel refuses (out is then #VALUE!).
int get_cell_value(XLOPER12 *ref, int di, int dj, XLOPER12 *out);
// Writes the value into the cell (di, dj) away from the first cell. 0, or 1 when ref is no
// reference, the value is null, or Excel did not confirm the write (a protected sheet).
int set_cell_value(XLOPER12 *ref, int di, int dj, XLOPER12 *v);
// The first m x n cells of the reference coerced to a number (one cell) or a multi, into out
// (the caller releases it, or hands it to multi_to_doubles). 1, without calling Excel, when the
// reference has fewer rows or columns; 1 when Excel refuses.
int coerce_range(XLOPER12 *ref, int m, int n, XLOPER12 *out);
// Writes the multi's first m x n cells into the reference's first m x n cells. 0 only when Excel
// answered TRUE.
int set_range_values(XLOPER12 *ref, int m, int n, XLOPER12 *multi);
// Recalculates the active sheet.
void calc_sheet();
// Releases a value Excel handed out.
void release_value(XLOPER12 *v);

// ---- Alerts and messages ----
// ALERT with the string value and the type; 1 when Excel answered TRUE, else 0 (a non-string shows
// nothing).
int alert_box(const XLOPER12 *text, int type);
// As alert_box, with a NUL-terminated text of which at most 255 units are shown.
int alert_text(const XCHAR *text, int type);
// The add-in's messages, shown as error alerts in the language fixed at opening.
enum message {
  msg_dll_not_found = 0,   // "DLL or entry not found"
  msg_invalid_input = 1,   // "Invalid input"
  msg_invalid_cell = 2,    // "Invalid value in referenced cell"
  msg_data_ignored = 3,    // "Invalid data ignored"
  msg_no_memory = 4,       // "Memory insufficient"
  message_count = 5
};
void show_message(int k);
// The text of message k in a language (null outside 0..4).
const XCHAR *message_text(int k, language lang);

}  // namespace tv::solver

#endif
