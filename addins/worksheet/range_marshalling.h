// Worksheet ranges into column-major arrays, and the result arrays handed back to Excel.
//
// The array functions are registered with the type letter Q, so a range arrives as its values: a
// multi stored row by row, a single number, or nil for an empty cell. The arrays filled here are
// the caller's (taken from the work pool); a result array's cells come from the result pool and
// are released as a whole when Excel hands the array back through xlAutoFree12.
#ifndef TARVEX_WORKSHEET_RANGE_MARSHALLING_H
#define TARVEX_WORKSHEET_RANGE_MARSHALLING_H

#include <cstddef>
#include <cstdint>

#include "int_range.h"
#include "xlcall.h"

namespace tv::worksheet {

// Read error codes; 0 is success.
enum read_error {
  read_wrong_kind = 1,        // neither a multi, a number nor nil
  read_too_small = 2,         // the multi has fewer rows or columns than required
  read_not_a_number = 3,      // a cell of the block is neither a number nor empty
  read_number_for_block = 4,  // a single number where more than a 1 x 1 block is required
  read_nil_for_block = 5      // an empty cell where more than a 1 x 1 block is required
};

// A cell's number: its value, 0 for an empty cell; any other kind gives 0 and *err = 3.
double xloper_to_double(const XLOPER12 *cell, int *err);

// The top-left m x n block of arg into a (element (i, j) at a[i + ld*j]); further rows and
// columns are ignored. Stops at the first cell that is not a number.
void get_matrix(int m, int n, const XLOPER12 *arg, int ld, double *a, int *err);

// As get_matrix for an n x n block, reading one triangle with its diagonal: the upper one when
// uplo is 'U' or 'u', the lower one for any other character. The other triangle is not written.
void get_sym_matrix(char uplo, int m, int n, const XLOPER12 *arg, int ld, double *a, int *err);

// n values down the first column of arg or, when that column is too short, along its first row.
void get_vector(const XLOPER12 *arg, int n, double *v, int *err);

// rows x columns cells from the result pool, each the number 0, described by r as an array that
// Excel hands back through xlAutoFree12; the first cell, or null when the pool refuses.
XLOPER12 *new_result_array(int rows, int columns, XLOPER12 *r);

// An array function's result record starts every call as no value, so that only an array built by
// this call is returned.
void clear_result(XLOPER12 *r);

// An array function's answer for its final status: the work pool is released on every exit; the
// array in r is returned when the status is not negative and the call built one; otherwise no
// value (a null pointer, which Excel shows as #NUM!), and the result pool is released too, since
// Excel releases each returned array before it calls the next function.
LPXLOPER12 array_answer(int status, XLOPER12 *r);

// Cell (row, column) of a result array with `columns` columns, stored row by row.
inline void set_cell(XLOPER12 *cells, int columns, int row, int column, double x) {
  cells[std::size_t(row) * std::size_t(columns) + std::size_t(column)].val.num = x;
}

// Counts formed from worksheet counts are computed in 64 bits; an array is only taken when its
// element count is an int, the width in which the library and the pools count elements.
using addin::fits_int;

// The first character of a text argument (type letter C): 0 for an empty or omitted text.
inline char option_letter(const char *text) { return text == nullptr ? 0 : text[0]; }

}  // namespace tv::worksheet

#endif
