// One description of a dialog in both languages. The nine solver dialogs are columns of labels
// and boxes in a group box, with the same four buttons at their foot; an item is described once,
// with its geometry and its English and Japanese texts, and the two dialog_row tables that
// run_command takes are made from the description. The texts stay literal in each command's
// description; the geometry that the dialogs repeat is written here once.
//
//     const dialog_item items[] = {
//         title_item(TV_HELP_EN(u"nleq"), TV_HELP_JA(u"nleq"), TV_COUNTED(u"420"),
//                    TV_COUNTED(u"System of Nonlinear Equations"), TV_COUNTED(u"非線形連立方程式")),
//         group_item(TV_COUNTED(u"348")),
//         label_item(TV_COUNTED(u"30"), TV_COUNTED(u"Number of variables &N (N > 1) :"),
//                    TV_COUNTED(u"変数の数 &N (N > 1)：")),
//         int_box_item(TV_COUNTED(u"26")),
//         ...
//         BUTTON_ITEMS(TV_COUNTED(u"384")),
//     };
//     const dialog_tables<23> tables = make_dialog_tables(items);   // tables.en, tables.ja
#ifndef TARVEX_SOLVER_DIALOG_LAYOUT_H
#define TARVEX_SOLVER_DIALOG_LAYOUT_H

#include "dialogs.h"

namespace tv::solver {

// An item in both languages: its type, x, y, width and height (counted texts, null for none) and
// its text in English and in Japanese. type_ja, x_ja and width_ja, when not null, stand in the
// Japanese dialog for type (row 0's help reference), x and width.
struct dialog_item {
  const XCHAR *type, *x, *y, *width, *height;
  const XCHAR *text_en, *text_ja;
  const XCHAR *type_ja, *x_ja, *width_ja;
};

// Row 0: the help reference of each language, the dialog's size (602 wide) and its title.
dialog_item title_item(const XCHAR *help_en, const XCHAR *help_ja, const XCHAR *height,
                       const XCHAR *title_en, const XCHAR *title_ja);
// Row 1: the group box "Parameters" round the fields, 564 wide at (18, 06).
dialog_item group_item(const XCHAR *height);
// A static text at the left margin (x 36).
dialog_item label_item(const XCHAR *y, const XCHAR *text_en, const XCHAR *text_ja);
// An edit box in the column of boxes (x 292, width 272): for an int (7), a number (8) or a
// reference (10).
dialog_item int_box_item(const XCHAR *y);
dialog_item number_box_item(const XCHAR *y);
dialog_item reference_box_item(const XCHAR *y);
// The method list box in the column of boxes, 48 high; its text names the list.
dialog_item list_item(const XCHAR *y, const XCHAR *list_name);
// The four buttons at the foot of every solver dialog, left to right as numbered: Compute (3; in
// Japanese wider, at x 360), Exit (2), Save/Restore (3), Help (24), at height y.
dialog_item compute_item(const XCHAR *y);
dialog_item exit_item(const XCHAR *y);
dialog_item save_restore_item(const XCHAR *y);
dialog_item help_item(const XCHAR *y);
#define BUTTON_ITEMS(y) \
  ::tv::solver::compute_item(y), ::tv::solver::exit_item(y), \
      ::tv::solver::save_restore_item(y), ::tv::solver::help_item(y)

// Items 2 to 9 of the dialogs over one variable cell (fNLEq1, fNLOpt1, fQuad, fQuad2, fQuad3):
// the variable cell, the function-value cell, the range (whose label is each dialog's own) and
// the tolerance, each a label and its box.
#define SCALAR_FIELD_ITEMS(range_label_en, range_label_ja)                                       \
  ::tv::solver::label_item(TV_COUNTED(u"30"), TV_COUNTED(u"&Variable value cell :"),            \
                           TV_COUNTED(u"変数セル(&V)：")),                                      \
      ::tv::solver::reference_box_item(TV_COUNTED(u"26")),                                      \
      ::tv::solver::label_item(TV_COUNTED(u"68"), TV_COUNTED(u"&Function value cell :"),        \
                               TV_COUNTED(u"関数値セル(&F)：")),                                \
      ::tv::solver::reference_box_item(TV_COUNTED(u"64")),                                      \
      ::tv::solver::label_item(TV_COUNTED(u"106"), range_label_en, range_label_ja),             \
      ::tv::solver::reference_box_item(TV_COUNTED(u"102")),                                     \
      ::tv::solver::label_item(TV_COUNTED(u"144"), TV_COUNTED(u"&Tolerance :"),                 \
                               TV_COUNTED(u"計算精度(&T)：")),                                  \
      ::tv::solver::number_box_item(TV_COUNTED(u"140"))

// The tables of one dialog of `rows` items, in both languages.
void build_dialog_tables(const dialog_item *items, int rows, dialog_row *en, dialog_row *ja);
template <int Rows>
struct dialog_tables {
  dialog_row en[Rows], ja[Rows];
};
template <int Rows>
dialog_tables<Rows> make_dialog_tables(const dialog_item (&items)[Rows]) {
  dialog_tables<Rows> t;
  build_dialog_tables(items, Rows, t.en, t.ja);
  return t;
}

}  // namespace tv::solver

#endif
