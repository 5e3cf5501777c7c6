#include "vector_commands.h"

namespace tv::solver {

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
      label_item(TV_COUNTED(u"292"), TV_COUNTED(u"&Program :"), TV_COUNTED(u"使用プログラム(&P)：")),
      list_item(TV_COUNTED(u"288"), t.list_name),
      label_item(TV_COUNTED(u"359"), t.note_en, t.note_ja),
      BUTTON_ITEMS(TV_COUNTED(u"384")),
  };
  for (int i = 0; i < vector_body_rows; ++i) out[i] = body[i];
}

bool resolve_end(vector_end &end, const vector_state &s, int n) {
  if (ref_rows(&end.ref) == 0 && ref_columns(&end.ref) == 0) {
    end.ref = s.variable;  // shares the variable reference's area in the pool
    end.item = s.variable_item;
  }
  return holds_vector(&end.ref, n);
}

int make_variable_multi(vector_state &s) {
  return init_multi(&s.multi, s.n, is_row_vector(&s.variable));
}

void write_point(vector_state &s, const double *x) {
  write_variables(s.frame, &s.variable, &s.multi, s.n, x, s.variable_item);
}

}  // namespace tv::solver
