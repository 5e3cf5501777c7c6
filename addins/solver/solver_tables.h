// The solver add-in's fixed tables: the registration of its nine commands, its menu in English and
// Japanese, and the names it shows in Excel.
#ifndef TARVEX_SOLVER_TABLES_H
#define TARVEX_SOLVER_TABLES_H

#include "xlcall.h"

namespace tv::solver {

// The arguments of Excel's register function after the module name, as NUL-terminated texts:
// procedure, type text, function text, argument text, macro type, category, shortcut.
struct command_registration_row {
  const XCHAR *procedure, *type_text, *function_text, *argument_text, *macro_type, *category,
      *shortcut;
};
constexpr int command_count = 9;
extern const command_registration_row command_table[command_count];

// One row of an ADD.MENU table, as NUL-terminated texts (an empty slot is the empty text): menu
// or command text, command name, shortcut (Macintosh only), status-bar text, help reference.
constexpr int menu_columns = 5;
struct menu_row {
  const XCHAR *text[menu_columns];
};
// Row 0 names the menu itself; row 6 is a separator.
constexpr int menu_rows = 11;
extern const menu_row menu_table_en[menu_rows];
extern const menu_row menu_table_ja[menu_rows];

// The menu's name and the menu it is placed before, per language.
extern const XCHAR menu_name_en[];
extern const XCHAR menu_name_ja[];
extern const XCHAR menu_before_en[];
extern const XCHAR menu_before_ja[];

}  // namespace tv::solver

#endif
