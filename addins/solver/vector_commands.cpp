/*
 * Builds what the three vector commands share: the dialog's common body rows, the Save/Restore
 * table, the reading of fields at Compute, and the writing of a point into the sheet. Calls follow
 * one order: read_vector_fields fills vector_state, resolve_end then relies on s.variable and
 * s.variable_item, make_variable_multi needs s.n and s.variable, and write_point uses the multi in
 * each callback.
 */
#include "vector_commands.h"

namespace tv::solver {

// Fifteen label/box/list/note rows plus the four button rows from BUTTON_ITEMS make the 19. For
// fNLEq (N box at item 3) the variable box is item 5, the Jacobian box 9 and the first button 19,
// matching vector_items_from(3).
void vector_dialog_body(const vector_dialog_texts &t, dialog_item *out) {
  const dialog_item body[vector_body_rows] = {
      label_item(TV_COUNTED(u"68"), TV_COUNTED(u"&Variable cells :"),
                 TV_COUNTED(u"変数セル範囲(&V)：")),
      reference_box_item(TV_COUNTED(u"64")),
      label_item(TV_COUNTED(u"106"), t.function_en, t.function_ja),
      reference_box_item(TV_COUNTED(u"102")),
      label_item(TV_COUNTED(u"144"), t.extra_en, t.extra_ja),
      reference_box_item(TV_COUNTED(u"140")),
      label_item(TV_COUNTED(u"182"), TV_COUNTED(u"&Initial value cells ** :"),
                 TV_COUNTED(u"(**) 変数の初期値セル範囲(&I)：")),
      reference_box_item(TV_COUNTED(u"178")),
      label_item(TV_COUNTED(u"220"), TV_COUNTED(u"Output cell &range ** :"),
                 TV_COUNTED(u"(**) 出力セル範囲(&R)：")),
      reference_box_item(TV_COUNTED(u"216")),
      label_item(TV_COUNTED(u"254"), t.tolerance_en, t.tolerance_ja),
      number_box_item(TV_COUNTED(u"252")),
      label_item(TV_COUNTED(u"292"), TV_COUNTED(u"&Program :"),
                 TV_COUNTED(u"使用プログラム(&P)：")),
      list_item(TV_COUNTED(u"288"), t.list_name),
      label_item(TV_COUNTED(u"359"), t.note_en, t.note_ja),
      BUTTON_ITEMS(TV_COUNTED(u"384")),
  };
  // out must have room for vector_body_rows items; copying in order keeps the item numbers that
  // vector_items assumes.
  for (int i = 0; i < vector_body_rows; ++i) out[i] = body[i];
}

vector_param_table make_vector_params(vector_saved_fields &saved, const vector_items &items,
                                      double *m_field) {
  // Zero-initialised so that slots past count hold nothing; with M there are nine entries,
  // otherwise eight.
  vector_param_table t{};
  int k = 0;
  // M's box is the one before N's (its label between them).
  if (m_field != nullptr) t.entries[k++] = {items.n - 2, param_number, m_field};
  // For fNLEq the entries' items run 3, 5, 7, 9, 11, 13, 15, 17.
  t.entries[k++] = {items.n, param_number, &saved.n};
  t.entries[k++] = {items.variable, param_text, saved.variable_text};
  t.entries[k++] = {items.function, param_text, saved.function_text};
  t.entries[k++] = {items.extra, param_text, saved.extra_text};
  t.entries[k++] = {items.start, param_text, saved.start_text};
  t.entries[k++] = {items.output, param_text, saved.output_text};
  t.entries[k++] = {items.tolerance, param_number, &saved.tolerance};
  t.entries[k++] = {items.method, param_number, &saved.method};
  t.count = k;
  return t;
}

void read_vector_fields(field_reads &f, const vector_items &items, vector_state &s,
                        vector_fields &out) {
  // Set before any read so that later faults with the variable reference report the variable box.
  s.variable_item = items.variable;
  out.start.item = items.start;
  out.output.item = items.output;
  read_int(f, items.n, &out.n);
  read_ref(f, items.variable, &s.variable);
  read_ref(f, items.function, &s.function);
  read_ref(f, items.extra, &s.extra);
  read_ref(f, items.start, &out.start.ref);
  read_ref(f, items.output, &out.output.ref);
  read_number(f, items.tolerance, &out.tolerance);
  read_int(f, items.method, &out.method);
}

bool resolve_end(vector_end &end, const vector_state &s, int n) {
  // An empty box reads as a reference of 0 rows and 0 columns.
  if (ref_rows(&end.ref) == 0 && ref_columns(&end.ref) == 0) {
    end.ref = s.variable;  // shares the variable reference's area in the pool
    end.item = s.variable_item;
  }
  // Only a reference holding n values passes, whether its own or the variable reference standing
  // in.
  return holds_vector(&end.ref, n);
}

int make_variable_multi(vector_state &s) {
  return init_multi(&s.multi, s.n, is_row_vector(&s.variable));
}

void write_point(vector_state &s, const double *x) {
  // Passing the variable item makes a point the sheet refuses get reported at the variable box.
  write_variables(s.frame, &s.variable, &s.multi, s.n, x, s.variable_item);
}

}  // namespace tv::solver
