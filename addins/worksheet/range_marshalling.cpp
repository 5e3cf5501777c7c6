/*
 * Reads worksheet ranges into column-major arrays and builds the arrays handed back to Excel.
 * read_block does all block reading, and a predicate chooses which cells get written: every cell
 * for get_matrix, one triangle for get_sym_matrix. new_result_array fills a record from the result
 * pool. array_answer then releases the work pool and returns that record, or else releases the
 * result pool and returns null. clear_result must run before each call's work, so a record left
 * from an earlier call is never returned.
 */
#include "range_marshalling.h"

#include <cstddef>

#include "result_pool.h"
#include "work_pool.h"

namespace tv::worksheet {

namespace {

// Element (i, j) of a column-major array with leading dimension ld, indexed in the width of the
// address space.
inline double &at(double *a, int ld, int i, int j) {
  return a[std::size_t(i) + std::size_t(ld) * std::size_t(j)];
}

// Reads the block of m x n cells for which take(i, j) holds; the kinds and codes of get_matrix.
template <typename Take>
void read_block(int m, int n, const XLOPER12 *arg, int ld, double *a, int *err, Take take) {
  *err = 0;
  // A null arg reads as kind 0, which falls through to read_wrong_kind.
  std::uint32_t kind = arg == nullptr ? 0 : kind_of(arg);
  if (kind == xltypeMulti) {
    RW rows = arg->val.array.rows;
    COL columns = arg->val.array.columns;
    if (rows < m || columns < n) {
      *err = read_too_small;
      return;
    }
    // Excel stores a multi row by row: cell (i, j) is element i * columns + j.
    const XLOPER12 *cells = arg->val.array.lparray;
    for (int i = 0; i < m; ++i) {
      for (int j = 0; j < n; ++j) {
        if (!take(i, j)) continue;
        // Row-major source, column-major target: in a 2 x 3 multi, cell (1, 2) is cells[5], and
        // with ld 2 it lands in a[1 + 2*2] = a[5].
        at(a, ld, i, j) = xloper_to_double(&cells[std::size_t(i) * std::size_t(columns) + std::size_t(j)], err);
        if (*err != 0) return;
      }
    }
  } else if (kind == xltypeNum) {
    if (m == 1 && n == 1)
      a[0] = arg->val.num;
    else
      *err = read_number_for_block;
  } else if (kind == xltypeNil) {
    if (m == 1 && n == 1)
      a[0] = 0.0;
    else
      *err = read_nil_for_block;
  } else {
    *err = read_wrong_kind;
  }
}

}  // namespace

double xloper_to_double(const XLOPER12 *cell, int *err) {
  *err = 0;
  switch (kind_of(cell)) {
    case xltypeNum: return cell->val.num;
    case xltypeNil: return 0.0;
    default: *err = read_not_a_number; return 0.0;
  }
}

void get_matrix(int m, int n, const XLOPER12 *arg, int ld, double *a, int *err) {
  read_block(m, n, arg, ld, a, err, [](int, int) { return true; });
}

void get_sym_matrix(char uplo, int m, int n, const XLOPER12 *arg, int ld, double *a, int *err) {
  if (uplo == 'U' || uplo == 'u')
    read_block(m, n, arg, ld, a, err, [](int i, int j) { return j >= i; });
  else
    read_block(m, n, arg, ld, a, err, [](int i, int j) { return j <= i; });
}

void get_vector(const XLOPER12 *arg, int n, double *v, int *err) {
  get_matrix(n, 1, arg, 1, v, err);
  // Only a too-small error retries along the first row. For n = 3 from a 1 x 3 range, the 3 x 1
  // read fails, and the 1 x 3 read with ld 1 puts cell j into v[j].
  if (*err == read_too_small) get_matrix(1, n, arg, 1, v, err);
}

XLOPER12 *new_result_array(int rows, int columns, XLOPER12 *r) {
  std::int64_t count = std::int64_t(rows) * columns;
  if (rows < 1 || columns < 1 || !fits_int(count)) return nullptr;
  auto *cells = static_cast<XLOPER12 *>(result_pool_alloc(std::uint64_t(count) * sizeof(XLOPER12)));
  if (cells == nullptr) return nullptr;
  for (std::int64_t k = 0; k < count; ++k) {
    cells[k] = XLOPER12{};
    cells[k].xltype = xltypeNum;
    cells[k].val.num = 0.0;
  }
  r->xltype = xltypeMulti | xlbitDLLFree;
  r->val.array.lparray = cells;
  r->val.array.rows = rows;
  r->val.array.columns = columns;
  return cells;
}

void clear_result(XLOPER12 *r) {
  *r = XLOPER12{};
  r->xltype = xltypeNil;
}

LPXLOPER12 array_answer(int status, XLOPER12 *r) {
  addin::pool_free_all();
  // The type check means a non-negative status with no array built, such as a cleared record,
  // still gives no value.
  if (status >= 0 && r->xltype == (xltypeMulti | xlbitDLLFree)) return r;
  result_pool_free_all();
  return nullptr;
}

}  // namespace tv::worksheet
