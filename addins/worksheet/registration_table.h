// The registration rows of the 27 worksheet functions, in English and in Japanese.
#ifndef TARVEX_WORKSHEET_REGISTRATION_TABLE_H
#define TARVEX_WORKSHEET_REGISTRATION_TABLE_H

#include "xlcall.h"

namespace tv::worksheet {

// The columns of a row, in the order of Excel's register function after the module name.
enum registration_column {
  col_procedure,      // the exported name
  col_type_text,      // result and argument type letters
  col_function_text,  // the name used in formulas
  col_argument_text,
  col_macro_type,     // "1": a worksheet function
  col_category,
  col_shortcut,
  col_help_topic,
  col_function_help,
  col_argument_help_1,  // argument helps 1 to 8 follow
  registration_columns = col_argument_help_1 + 8
};

// NUL-terminated UTF-16 texts.
struct registration_row {
  const XCHAR *text[registration_columns];
};

constexpr int registration_rows = 27;
// The same rows in the same order; they differ in the help texts and the help topic's language.
extern const registration_row english_table[registration_rows];
extern const registration_row japanese_table[registration_rows];

}  // namespace tv::worksheet

#endif
