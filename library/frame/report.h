// What every C entry point does with its final info: renumber the argument position of the routine
// it called to its own argument list, and report every non-zero value through diagout.
#ifndef TARVEX_FRAME_REPORT_H
#define TARVEX_FRAME_REPORT_H

#include <cstddef>

namespace tv {

// One row of a renumbering table: the called routine's info `from` becomes the entry point's `to`.
struct info_renumbering {
  int from;
  int to;
};

// The renumbered value of `info`; values without a row pass unchanged.
int renumber_info(int info, const info_renumbering *table, std::size_t rows);

template <std::size_t N>
int renumber_info(int info, const info_renumbering (&table)[N]) {
  return renumber_info(info, table, N);
}

// Calls diagout(name, info) when info is not 0.
void report_if_nonzero(const char *name, int info);

// Renumbers *info through `table` and reports the result when it is not 0.
template <std::size_t N>
void finish_info(const char *name, int *info, const info_renumbering (&table)[N]) {
  *info = renumber_info(*info, table, N);
  report_if_nonzero(name, *info);
}

}  // namespace tv

#endif
