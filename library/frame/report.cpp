/*
 * Renumbers a called routine's info by table and reports non-zero values through diagout.
 */
#include "report.h"

#include "tarvex.h"

namespace tv {

int renumber_info(int info, const info_renumbering *table, std::size_t rows) {
  // A linear scan; the first matching row wins.
  for (std::size_t i = 0; i < rows; ++i)
    if (table[i].from == info) return table[i].to;
  return info;
}

void report_if_nonzero(const char *name, int info) {
  if (info != 0) diagout(name, info);
}

}  // namespace tv
