#include "solver_menu.h"

#include <cstdint>

#include "excel_layer.h"
#include "global_memory.h"
#include "solver_tables.h"

namespace tv::solver {

namespace {

const XCHAR *menu_name() {
  return current_language() == language::japanese ? menu_name_ja : menu_name_en;
}

std::size_t text_length(const XCHAR *s) {
  std::size_t n = 0;
  while (s[n] != 0) ++n;
  return n;
}

// Whether the bar has the menu: 1 yes, 0 no, -1 when Excel gave no answer.
int menu_present() {
  XLOPER12 answer;
  int rc = Excel12f(xlfGetBar, &answer, 3, TempInt12(worksheet_menu_bar), TempStr12(menu_name()),
                    TempInt12(0));
  if (rc != xlretSuccess) return -1;
  // GET.BAR answers the menu's position, or an error when the bar has no such menu.
  int present = kind_of(&answer) != xltypeErr;
  release_value(&answer);
  return present;
}

}  // namespace

void add_solver_menu() {
  if (menu_present() != 0) return;

  const menu_row *table =
      current_language() == language::japanese ? menu_table_ja : menu_table_en;
  // One block holds the 11 x 5 records and, after them, a counted copy of every text: Excel
  // reads string records as counted strings, and the tables hold NUL-terminated texts.
  constexpr std::size_t cells = std::size_t(menu_rows) * menu_columns;
  std::size_t text_units = 0;
  for (int i = 0; i < menu_rows; ++i)
    for (int j = 0; j < menu_columns; ++j) text_units += 1 + text_length(table[i].text[j]);
  std::size_t bytes = cells * sizeof(XLOPER12) + text_units * sizeof(XCHAR);

  global_memory &gm = global_memory_in_use;
  void *handle = gm.alloc(bytes);
  if (handle == nullptr) return;  // no memory: no menu
  void *block = gm.lock(handle);
  if (block == nullptr) {
    gm.free(handle);
    return;
  }

  auto *records = static_cast<XLOPER12 *>(block);
  auto *texts = reinterpret_cast<XCHAR *>(records + cells);
  for (int i = 0; i < menu_rows; ++i) {
    for (int j = 0; j < menu_columns; ++j) {
      const XCHAR *t = table[i].text[j];
      std::size_t n = text_length(t);
      texts[0] = XCHAR(n);
      for (std::size_t k = 0; k < n; ++k) texts[1 + k] = t[k];
      make_str_oper(texts, &records[i * menu_columns + j]);
      texts += 1 + n;
    }
  }
  XLOPER12 menu;
  menu.xltype = xltypeMulti;
  menu.val.array.lparray = records;
  menu.val.array.rows = menu_rows;
  menu.val.array.columns = menu_columns;
  const XCHAR *before = current_language() == language::japanese ? menu_before_ja : menu_before_en;
  Excel12f(xlfAddMenu, nullptr, 3, TempNum12(worksheet_menu_bar), &menu, TempStr12(before));

  gm.unlock(handle);
  gm.free(handle);
}

void remove_solver_menu() {
  if (menu_present() != 1) return;
  Excel12f(xlfDeleteMenu, nullptr, 2, TempNum12(worksheet_menu_bar), TempStr12(menu_name()));
}

}  // namespace tv::solver
