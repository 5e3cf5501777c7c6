#include "dialogs.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <limits>

#include "work_pool.h"

namespace tv::solver {

namespace {

constexpr int column_value = 6;

// Row k, column 6 of a definition or an answer, or null when there is no such row.
XLOPER12 *value_cell(const XLOPER12 *definition, int k) {
  if (definition == nullptr || kind_of(definition) != xltypeMulti || k < 0 ||
      k >= definition->val.array.rows || definition->val.array.columns != dialog_columns)
    return nullptr;
  return &definition->val.array.lparray[std::int64_t(k) * dialog_columns + column_value];
}

// ---- The Save/Restore Parameters dialog ----

// The note names the number of rows a command needs: its digit is patched in place, at a fixed
// position, before each showing. The notes are writable copies; the table points at them.
constexpr char16_t note_en_text[] = u"* Cell range with 0 rows by 1 column is required";
constexpr char16_t note_ja_text[] = u"(*) 0行×1列の領域が必要です";
constexpr std::size_t note_en_digit = 18;
constexpr std::size_t note_ja_digit = 4;
static_assert(note_en_text[note_en_digit] == u'0', "the digit of the English note");
static_assert(note_ja_text[note_ja_digit] == u'0', "the digit of the Japanese note");
counted_literal<std::size(note_en_text)> note_en = make_counted(note_en_text);
counted_literal<std::size(note_ja_text)> note_ja = make_counted(note_ja_text);

constexpr int sr_rows = 9;
enum { sr_range = 3, sr_note = 4, sr_restore = 5, sr_save = 6 };

const dialog_row sr_table_en[sr_rows] = {
    {{TV_HELP_EN(u"parms"), nullptr, nullptr, TV_COUNTED(u"602"), TV_COUNTED(u"122"),
      TV_COUNTED(u"Save/Restore Parameters"), nullptr}},
    {{TV_COUNTED(u"14"), TV_COUNTED(u"18"), TV_COUNTED(u"06"), TV_COUNTED(u"564"),
      TV_COUNTED(u"53"), TV_COUNTED(u"Parameters"), nullptr}},
    {{TV_COUNTED(u"5"), TV_COUNTED(u"36"), TV_COUNTED(u"30"), nullptr, nullptr,
      TV_COUNTED(u"&Cell range * :"), nullptr}},
    {{TV_COUNTED(u"10"), TV_COUNTED(u"292"), TV_COUNTED(u"26"), TV_COUNTED(u"272"), nullptr,
      nullptr, nullptr}},
    {{TV_COUNTED(u"5"), TV_COUNTED(u"36"), TV_COUNTED(u"64"), nullptr, nullptr, note_en.units,
      nullptr}},
    {{TV_COUNTED(u"3"), TV_COUNTED(u"264"), TV_COUNTED(u"88"), TV_COUNTED(u"94"), nullptr,
      TV_COUNTED(u"&Restore"), nullptr}},
    {{TV_COUNTED(u"3"), TV_COUNTED(u"374"), TV_COUNTED(u"88"), TV_COUNTED(u"94"), nullptr,
      TV_COUNTED(u"&Save"), nullptr}},
    {{TV_COUNTED(u"2"), TV_COUNTED(u"484"), TV_COUNTED(u"88"), TV_COUNTED(u"94"), nullptr,
      TV_COUNTED(u"E&xit"), nullptr}},
    {{TV_COUNTED(u"24"), TV_COUNTED(u"20"), TV_COUNTED(u"88"), TV_COUNTED(u"94"), nullptr,
      TV_COUNTED(u"&Help"), nullptr}},
};

const dialog_row sr_table_ja[sr_rows] = {
    {{TV_HELP_JA(u"parms"), nullptr, nullptr, TV_COUNTED(u"602"), TV_COUNTED(u"122"),
      TV_COUNTED(u"パラメータの保存/読込"), nullptr}},
    {{TV_COUNTED(u"14"), TV_COUNTED(u"18"), TV_COUNTED(u"06"), TV_COUNTED(u"564"),
      TV_COUNTED(u"53"), TV_COUNTED(u"パラメータ"), nullptr}},
    {{TV_COUNTED(u"5"), TV_COUNTED(u"36"), TV_COUNTED(u"30"), nullptr, nullptr,
      TV_COUNTED(u"(*) セル範囲(&C)："), nullptr}},
    {{TV_COUNTED(u"10"), TV_COUNTED(u"292"), TV_COUNTED(u"26"), TV_COUNTED(u"272"), nullptr,
      nullptr, nullptr}},
    {{TV_COUNTED(u"5"), TV_COUNTED(u"36"), TV_COUNTED(u"64"), nullptr, nullptr, note_ja.units,
      nullptr}},
    {{TV_COUNTED(u"3"), TV_COUNTED(u"264"), TV_COUNTED(u"88"), TV_COUNTED(u"94"), nullptr,
      TV_COUNTED(u"読込(&R)"), nullptr}},
    {{TV_COUNTED(u"3"), TV_COUNTED(u"374"), TV_COUNTED(u"88"), TV_COUNTED(u"94"), nullptr,
      TV_COUNTED(u"保存(&S)"), nullptr}},
    {{TV_COUNTED(u"2"), TV_COUNTED(u"484"), TV_COUNTED(u"88"), TV_COUNTED(u"94"), nullptr,
      TV_COUNTED(u"終了(&X)"), nullptr}},
    {{TV_COUNTED(u"24"), TV_COUNTED(u"20"), TV_COUNTED(u"88"), TV_COUNTED(u"94"), nullptr,
      TV_COUNTED(u"ヘルプ(&H)"), nullptr}},
};

struct save_restore_state {
  XCHAR range_text[text_buffer_units] = {0};  // the range last typed, shared by every command
};
save_restore_state st;

// The range typed into the sub-dialog, checked for `count` rows; 1 (message shown) when unusable.
int resolve_param_range(const XLOPER12 *definition, int count, XLOPER12 *range) {
  int rows = 0, columns = 0;
  if (dlg_get_ref(definition, sr_range, range) == 0) ref_get_size(range, &rows, &columns);
  if (columns < 1 || rows < count) {
    show_message(msg_invalid_input);
    return 1;
  }
  return 0;
}

}  // namespace

// ---- Definitions ----

const double empty_number = std::numeric_limits<double>::quiet_NaN();

bool is_empty_number(double x) { return std::isnan(x); }

void build_dialog(XLOPER12 *definition, XLOPER12 *cells, const dialog_row *table, int rows) {
  for (int i = 0; i < rows; ++i) {
    for (int j = 0; j < dialog_columns; ++j) {
      const XCHAR *text = table[i].cell[j];
      XLOPER12 *c = &cells[i * dialog_columns + j];
      if (text == nullptr || text[0] == 0)
        c->xltype = xltypeNil;
      else
        make_str_oper(const_cast<XCHAR *>(text), c);  // Excel only reads the table's texts
    }
  }
  definition->xltype = xltypeMulti;
  definition->val.array.lparray = cells;
  definition->val.array.rows = rows;
  definition->val.array.columns = dialog_columns;
}

void build_list(XLOPER12 *list, XLOPER12 *cells, const method_list &methods) {
  for (int i = 0; i < methods.count; ++i)
    make_str_oper(const_cast<XCHAR *>(methods.entries[i]), &cells[i]);
  list->xltype = xltypeMulti;
  list->val.array.lparray = cells;
  list->val.array.rows = methods.count;
  list->val.array.columns = 1;
}

int dlg_get_choice(const XLOPER12 *definition) {
  int k = 0;
  if (const XLOPER12 *c = value_cell(definition, 0)) oper_to_int(c, &k);
  return k;
}

void dlg_set_focus(XLOPER12 *definition, int k) { make_int_oper(k, value_cell(definition, 0)); }

void dlg_set_text(XCHAR *buffer, XLOPER12 *definition, int k) {
  make_str_oper(buffer, value_cell(definition, k));
}

void dlg_set_number(double x, XLOPER12 *definition, int k) {
  make_num_oper(x, value_cell(definition, k));
}

int dlg_get_text(const XLOPER12 *answer, int k, XCHAR *buffer) {
  return oper_to_pstr(value_cell(answer, k), buffer);
}

int dlg_get_number(const XLOPER12 *definition, int k, double *out) {
  return oper_to_double(value_cell(definition, k), out);
}

int dlg_get_int(const XLOPER12 *definition, int k, int *out) {
  return oper_to_int(value_cell(definition, k), out);
}

int dlg_get_ref(const XLOPER12 *definition, int k, XLOPER12 *out) {
  return text_to_ref(value_cell(definition, k), out);
}

void put_params(XLOPER12 *definition, const param_entry *table, int count) {
  for (int i = 0; i < count; ++i) {
    if (table[i].kind == param_text)
      dlg_set_text(static_cast<XCHAR *>(table[i].value), definition, table[i].item);
  }
  put_number_params(definition, table, count);
}

void put_number_params(XLOPER12 *definition, const param_entry *table, int count) {
  for (int i = 0; i < count; ++i) {
    if (table[i].kind != param_number) continue;
    double x = *static_cast<double *>(table[i].value);
    if (is_empty_number(x)) {
      if (XLOPER12 *c = value_cell(definition, table[i].item)) c->xltype = xltypeNil;
    } else {
      dlg_set_number(x, definition, table[i].item);
    }
  }
}

void get_params(const XLOPER12 *answer, const param_entry *table, int count) {
  for (int i = 0; i < count; ++i) {
    if (table[i].kind == param_text) {
      dlg_get_text(answer, table[i].item, static_cast<XCHAR *>(table[i].value));
    } else {
      // Kept as empty, not as 0: writing 0 back into the field would let Compute take a box
      // the user left empty for a number typed.
      auto *x = static_cast<double *>(table[i].value);
      if (dlg_get_number(answer, table[i].item, x) != conv_ok) *x = empty_number;
    }
  }
}

bool show_dialog(XLOPER12 *definition, XLOPER12 *answer) {
  if (Excel12(xlfDialogBox, answer, 1, definition) == xlretSuccess) return true;
  answer->xltype = xltypeNil;
  return false;
}

// ---- Save/Restore Parameters ----

const XCHAR *save_restore_range_text() { return st.range_text; }

void save_restore_dialog(int count, const param_entry *table) {
  auto *cells = static_cast<XLOPER12 *>(std::malloc(sr_rows * dialog_columns * sizeof(XLOPER12)));
  if (cells == nullptr) {
    show_message(msg_no_memory);
    return;
  }
  bool japanese = current_language() == language::japanese;
  XLOPER12 definition;
  build_dialog(&definition, cells, japanese ? sr_table_ja : sr_table_en, sr_rows);
  if (count >= 0 && count <= 9) {
    if (japanese)
      note_ja.units[1 + note_ja_digit] = XCHAR(u'0' + count);
    else
      note_en.units[1 + note_en_digit] = XCHAR(u'0' + count);
  }
  dlg_set_text(st.range_text, &definition, sr_range);
  dlg_set_focus(&definition, sr_range);

  for (;;) {
    XLOPER12 answer;
    // FALSE (Exit, Esc), an error (the dialog cannot be shown) or a failed call end the dialog:
    // showing it again could only meet the same answer.
    if (!show_dialog(&definition, &answer)) break;
    if (kind_of(&answer) != xltypeMulti) {
      release_value(&answer);
      break;
    }
    dlg_get_text(&answer, sr_range, st.range_text);
    int chosen = dlg_get_choice(&answer);
    dlg_set_focus(&definition, chosen);
    release_value(&answer);
    int r = chosen == sr_restore ? restore_params(&definition, count, table)
                                 : save_params(&definition, count, table);
    if (r == 0) break;
    dlg_set_focus(&definition, r);
  }
  std::free(cells);
}

int save_params(const XLOPER12 *definition, int count, const param_entry *table) {
  addin::pool_free_all();
  XLOPER12 range;
  if (resolve_param_range(definition, count, &range) != 0) return sr_range;
  bool refused = false;
  for (int i = 0; i < count; ++i) {
    XLOPER12 v;
    if (table[i].kind == param_text)
      make_str_oper(static_cast<XCHAR *>(table[i].value), &v);
    else if (double x = *static_cast<double *>(table[i].value); is_empty_number(x))
      v.xltype = xltypeNil;  // the cell is emptied, as the field is
    else
      make_num_oper(x, &v);
    if (set_cell_value(&range, i, 0, &v) != 0) refused = true;
  }
  addin::pool_free_all();
  // A sheet that refused the values has not saved them: say so rather than close as if it had.
  if (refused) {
    show_message(msg_invalid_input);
    return sr_range;
  }
  return 0;
}

int restore_params(const XLOPER12 *definition, int count, const param_entry *table) {
  addin::pool_free_all();
  XLOPER12 range;
  if (resolve_param_range(definition, count, &range) != 0) return sr_range;
  for (int i = 0; i < count; ++i) {
    XLOPER12 v;
    get_cell_value(&range, i, 0, &v);
    std::uint32_t kind = kind_of(&v);
    bool taken = true;
    if (table[i].kind == param_text) {
      // The buffer keeps its text unless the cell holds a text or nothing.
      auto *buffer = static_cast<XCHAR *>(table[i].value);
      if (kind == xltypeStr || kind == xltypeNil)
        oper_to_pstr(&v, buffer);
      else
        taken = false;
    } else {
      // An empty cell is an empty field, as Save wrote it: a 0 in its place would be taken at
      // Compute for a number the user never typed.
      double x;
      int code = oper_to_double(&v, &x);
      if (code == conv_ok)
        *static_cast<double *>(table[i].value) = x;
      else if (code == conv_empty)
        *static_cast<double *>(table[i].value) = empty_number;
      else
        taken = false;
    }
    release_value(&v);
    if (!taken) show_message(msg_data_ignored);
  }
  addin::pool_free_all();
  return 0;
}

}  // namespace tv::solver
