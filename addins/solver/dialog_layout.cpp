/*
 * Builds one description of each solver dialog item, with its geometry and its English and
 * Japanese texts, and turns an array of these into the two dialog_row tables. The private button
 * and box helpers fill the columns shared by many items, and the public makers fix the rest.
 * build_dialog_tables then copies each item into both tables, taking the _ja overrides where they
 * are set. All texts are pointers into the callers' literals and are not copied.
 */
#include "dialog_layout.h"

namespace tv::solver {

namespace {

// Leaves type_ja, x_ja and width_ja null, so both languages place the button alike unless a caller
// sets them afterwards, as compute_item does.
dialog_item button(const XCHAR *type, const XCHAR *x, const XCHAR *y, const XCHAR *width,
                   const XCHAR *en, const XCHAR *ja) {
  return {type, x, y, width, nullptr, en, ja, nullptr, nullptr, nullptr};
}

dialog_item box(const XCHAR *type, const XCHAR *y) {
  return {type,    TV_COUNTED(u"292"), y,       TV_COUNTED(u"272"), nullptr, nullptr, nullptr,
          nullptr, nullptr,            nullptr};
}

}  // namespace

// help_ja goes in the type_ja slot, so build_dialog_tables puts it in column 0 of the Japanese row
// 0 in place of help_en.
dialog_item title_item(const XCHAR *help_en, const XCHAR *help_ja, const XCHAR *height,
                       const XCHAR *title_en, const XCHAR *title_ja) {
  // The help reference sits in the type column; each language has its own.
  return {help_en, nullptr, nullptr, TV_COUNTED(u"602"), height, title_en, title_ja, help_ja,
          nullptr, nullptr};
}

dialog_item group_item(const XCHAR *height) {
  return {TV_COUNTED(u"14"), TV_COUNTED(u"18"), TV_COUNTED(u"06"), TV_COUNTED(u"564"), height,
          TV_COUNTED(u"Parameters"), TV_COUNTED(u"パラメータ"), nullptr, nullptr, nullptr};
}

dialog_item label_item(const XCHAR *y, const XCHAR *text_en, const XCHAR *text_ja) {
  return {TV_COUNTED(u"5"), TV_COUNTED(u"36"), y, nullptr, nullptr, text_en, text_ja, nullptr,
          nullptr, nullptr};
}

dialog_item int_box_item(const XCHAR *y) { return box(TV_COUNTED(u"7"), y); }
dialog_item number_box_item(const XCHAR *y) { return box(TV_COUNTED(u"8"), y); }
dialog_item reference_box_item(const XCHAR *y) { return box(TV_COUNTED(u"10"), y); }

// The list name fills the text column in both languages, so both tables name the same list.
dialog_item list_item(const XCHAR *y, const XCHAR *list_name) {
  return {TV_COUNTED(u"15"), TV_COUNTED(u"292"), y, TV_COUNTED(u"272"), TV_COUNTED(u"48"),
          list_name, list_name, nullptr, nullptr, nullptr};
}

// The Japanese button is wider but keeps the right edge: 360 + 108 = 468, as 374 + 94 = 468 in
// English, which leaves the same gap before Exit at 484.
dialog_item compute_item(const XCHAR *y) {
  dialog_item b = button(TV_COUNTED(u"3"), TV_COUNTED(u"374"), y, TV_COUNTED(u"94"),
                         TV_COUNTED(u"&Compute"), TV_COUNTED(u"計算開始(&C)"));
  b.x_ja = TV_COUNTED(u"360");
  b.width_ja = TV_COUNTED(u"108");
  return b;
}

dialog_item exit_item(const XCHAR *y) {
  return button(TV_COUNTED(u"2"), TV_COUNTED(u"484"), y, TV_COUNTED(u"94"), TV_COUNTED(u"E&xit"),
                TV_COUNTED(u"終了(&X)"));
}

dialog_item save_restore_item(const XCHAR *y) {
  return button(TV_COUNTED(u"3"), TV_COUNTED(u"130"), y, TV_COUNTED(u"114"),
                TV_COUNTED(u"&Save/Restore"), TV_COUNTED(u"保存/読込(&S)"));
}

dialog_item help_item(const XCHAR *y) {
  return button(TV_COUNTED(u"24"), TV_COUNTED(u"20"), y, TV_COUNTED(u"94"), TV_COUNTED(u"&Help"),
                TV_COUNTED(u"ヘルプ(&H)"));
}

// en and ja must each hold `rows` rows. y, height and the value column (always null) are shared,
// while type, x and width fall back to the English ones when no _ja override is set.
void build_dialog_tables(const dialog_item *items, int rows, dialog_row *en, dialog_row *ja) {
  for (int i = 0; i < rows; ++i) {
    const dialog_item &d = items[i];
    en[i] = {{d.type, d.x, d.y, d.width, d.height, d.text_en, nullptr}};
    ja[i] = {{d.type_ja != nullptr ? d.type_ja : d.type, d.x_ja != nullptr ? d.x_ja : d.x, d.y,
              d.width_ja != nullptr ? d.width_ja : d.width, d.height, d.text_ja, nullptr}};
  }
}

}  // namespace tv::solver
