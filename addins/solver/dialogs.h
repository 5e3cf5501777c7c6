// The solver add-in's dialogs: definitions built from tables of counted texts, the method lists
// their list boxes show, the reads and writes of a definition's fields and of Excel's answer, and
// the Save/Restore Parameters dialog, which keeps a command's field values in a worksheet range.
//
// A definition is what DIALOG.BOX (161) takes: a multi of rows x 7 value records, one row per
// item, the columns item type, x, y, width, height, text, value. Row 0 describes the dialog itself:
// column 0 its help reference, 3 and 4 its size, 5 its title, 6 the item that gets the focus (in
// Excel's answer: the button that closed it). Item k is row k. Table texts become string values
// that point at the table (nothing is copied); empty texts become nil.
#ifndef TARVEX_SOLVER_DIALOGS_H
#define TARVEX_SOLVER_DIALOGS_H

#include <cstddef>

#include "counted_text.h"
#include "excel_layer.h"
#include "help_site.h"
#include "xlcall.h"

namespace tv::solver {

// Counted texts (TV_COUNTED) and the help site (TV_HELP_SITE) are the add-ins' common ones.
using tv::addin::counted_literal;
using tv::addin::make_counted;

// Help references: the documentation site, then the dialog's topic.
#define TV_HELP_EN(topic) TV_COUNTED(TV_HELP_SITE u"/document/tarvex-solver-" topic u"!1")
#define TV_HELP_JA(topic) TV_COUNTED(TV_HELP_SITE u"/jp/document/tarvex-solver-" topic u"!1")

// ---- Tables ----
constexpr int dialog_columns = 7;
// One row of a dialog table: 7 counted texts in the columns of a definition (null or an empty
// text: the cell is nil). Numbers are texts ("602"; the group box's y is "06").
struct dialog_row {
  const XCHAR *cell[dialog_columns];
};

// A method list: its name (a counted text, the text of the list box's row) and its entries.
struct method_list {
  const XCHAR *name;
  const XCHAR *const *entries;  // counted texts
  int count;
};

// A field that Save/Restore keeps, and that a command offers again at its next run.
enum { param_number = 1, param_text = 2 };
// The saved value of a number or int field left empty (or holding something that is no number):
// a NaN, which no box and no cell holds. The field shows empty again, so Compute refuses it with
// "Invalid input" and the focus on it; Save writes an empty cell for it, and Restore makes an
// empty cell an empty field again.
extern const double empty_number;
bool is_empty_number(double x);
struct param_entry {
  int item;
  int kind;     // param_number: value is a double; param_text: a text_buffer_units buffer
  void *value;
};

// ---- Definitions ----
// definition := a rows x 7 multi over `cells` (rows x 7 records the caller provides).
void build_dialog(XLOPER12 *definition, XLOPER12 *cells, const dialog_row *table, int rows);
// list := an n x 1 multi over `cells` (n records), string values pointing at the entries.
void build_list(XLOPER12 *list, XLOPER12 *cells, const method_list &methods);

// Row 0, column 6 as an int (0 when not a multi or not a number): the button Excel reports.
int dlg_get_choice(const XLOPER12 *definition);
// Row 0, column 6 := the int k (nothing for a non-multi).
void dlg_set_focus(XLOPER12 *definition, int k);
// Item k's value := a string pointing at the buffer (not copied), or the number x.
void dlg_set_text(XCHAR *buffer, XLOPER12 *definition, int k);
void dlg_set_number(double x, XLOPER12 *definition, int k);
// Item k's value read as a text (copied, cut to fit), a double, an int, or a reference resolved
// on the active sheet; the conversion codes of excel_layer.h (conv_ok, conv_empty, conv_other;
// for dlg_get_ref 0 or 1 as text_to_ref). An item past the last row reads as conv_other.
int dlg_get_text(const XLOPER12 *answer, int k, XCHAR *buffer);
int dlg_get_number(const XLOPER12 *definition, int k, double *out);
int dlg_get_int(const XLOPER12 *definition, int k, int *out);
int dlg_get_ref(const XLOPER12 *definition, int k, XLOPER12 *out);

// Saved values into a definition: texts point at their buffers, numbers are written (an
// empty_number as an empty field).
void put_params(XLOPER12 *definition, const param_entry *table, int count);
// The number fields alone, written again (after an answer or a Restore changed them).
void put_number_params(XLOPER12 *definition, const param_entry *table, int count);
// Excel's answer into the saved values: texts copied into their buffers, numbers read (a field
// that is empty or no number gives empty_number).
void get_params(const XLOPER12 *answer, const param_entry *table, int count);

// Shows a definition: DIALOG.BOX into answer. False when Excel could not show it (a failed call);
// the answer is then nil and needs no release.
bool show_dialog(XLOPER12 *definition, XLOPER12 *answer);

// ---- Save/Restore Parameters ----
// The sub-dialog for `count` fields (4 to 9) of `table`: Save writes them into rows 0..count-1 of
// the first column of the range typed, Restore reads them back; a success closes it, as do Exit
// and Esc. The range text is shared by every command and offered again while the add-in is
// loaded.
void save_restore_dialog(int count, const param_entry *table);
// The actions on the sub-dialog's definition: 0 done, 3 (the range box) refused. Restore takes a
// text or an empty cell into a text field, a number or an empty cell (as empty_number) into a
// number field, and shows "Invalid data ignored" for any other cell, keeping the field's value.
int save_params(const XLOPER12 *definition, int count, const param_entry *table);
int restore_params(const XLOPER12 *definition, int count, const param_entry *table);
// The shared range text, for tests.
const XCHAR *save_restore_range_text();

}  // namespace tv::solver

#endif
