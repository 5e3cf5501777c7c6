// What the commands over a vector of variable cells share (fNLEq, fNLOpt, fNLLsq): their dialog,
// whose rows from the N box down are laid out alike; the fields those rows hold, saved, offered
// again and read by Compute in one way; the start-value and output references, which default to
// the variable cells; and the evaluation of the worksheet at a point.
#ifndef TARVEX_SOLVER_VECTOR_COMMANDS_H
#define TARVEX_SOLVER_VECTOR_COMMANDS_H

#include "command_frame.h"
#include "dialog_layout.h"

namespace tv::solver {

extern const command_description nleq_command;
extern const command_description nlopt_command;
extern const command_description nllsq_command;

// ---- The dialog ----
// Rows 0 and 1 (title, group box), then the command's count rows, then these rows, the same for
// the three: the variable box, the function-value box, the Jacobian or derivative box, the
// start-value box, the output box, the tolerance, the method list, a note, the four buttons.
constexpr int vector_body_rows = 19;
struct vector_dialog_texts {
  const XCHAR *function_en, *function_ja;    // the function-value box's label
  const XCHAR *extra_en, *extra_ja;          // the Jacobian or derivative box's label
  const XCHAR *tolerance_en, *tolerance_ja;  // the tolerance's label
  const XCHAR *list_name;                    // the method list's name
  const XCHAR *note_en, *note_ja;            // the note above the buttons
};
void vector_dialog_body(const vector_dialog_texts &texts, dialog_item *out);
// A vector command's dialog in both languages: its title (row 0), the group box, its count rows
// (N's label and box, or M's and N's) and the rows the three share.
template <int CountRows>
dialog_tables<2 + CountRows + vector_body_rows> make_vector_dialog(
    const dialog_item &title, const dialog_item (&counts)[CountRows],
    const vector_dialog_texts &texts) {
  dialog_item items[2 + CountRows + vector_body_rows];
  items[0] = title;
  items[1] = group_item(TV_COUNTED(u"348"));
  for (int i = 0; i < CountRows; ++i) items[2 + i] = counts[i];
  vector_dialog_body(texts, items + 2 + CountRows);
  return make_dialog_tables(items);
}

// The items of the fields from the N box down (the row before it is its label): the boxes stand
// in the odd items that follow it, then the list, the note and the buttons.
struct vector_items {
  int n, variable, function, extra, start, output, tolerance, method, compute;
};
constexpr vector_items vector_items_from(int n) {
  return {n, n + 2, n + 4, n + 6, n + 8, n + 10, n + 12, n + 14, n + 16};
}

// ---- Saved fields ----
// The values of the fields from the N box down, kept while the add-in is loaded: the five
// reference texts (initially empty), N, the tolerance (1e-8) and the method (the first).
struct vector_saved_fields {
  constexpr explicit vector_saved_fields(double n_initial) : n(n_initial) {}
  XCHAR variable_text[text_buffer_units] = {0};
  XCHAR function_text[text_buffer_units] = {0};
  XCHAR extra_text[text_buffer_units] = {0};
  XCHAR start_text[text_buffer_units] = {0};
  XCHAR output_text[text_buffer_units] = {0};
  double n, tolerance = 1e-8, method = 1;
};
// A command's Save/Restore table: M when the command has it (its box before the N box), then N,
// the five texts, the tolerance and the method, in item order.
struct vector_param_table {
  param_entry entries[9];
  int count;
};
vector_param_table make_vector_params(vector_saved_fields &saved, const vector_items &items,
                                      double *m_field = nullptr);

// ---- State ----
// What the callbacks of a vector command read: the references resolved at the last Compute, the
// variable multi, the count of variables.
struct vector_state {
  command_frame frame;
  int variable_item;                   // the variable box, reported when the sheet refuses a point
  XLOPER12 variable, function, extra;  // extra: the Jacobian or derivative cells
  XLOPER12 multi;                      // the variable multi: n cells along the variable cells
  int n;
};

// ---- Compute ----
// A reference whose box may be left empty, the variable reference then standing in for it: the
// start values and the output cells. item is the box that reports its faults: its own, or the
// variable box's when the variable reference stands in.
struct vector_end {
  XLOPER12 ref;
  int item;
};
// What Compute reads of the fields besides the references the callbacks use.
struct vector_fields {
  int n;
  vector_end start, output;
  double tolerance;
  int method;
};
// Reads the fields from the N box down, in item order: the variable, function-value and Jacobian
// or derivative references into s, the rest into out. The first read that fails is left in
// f.failed.
void read_vector_fields(field_reads &f, const vector_items &items, vector_state &s,
                        vector_fields &out);
// Takes the variable reference for an empty box; true when the reference holds n values.
bool resolve_end(vector_end &end, const vector_state &s, int n);
// The variable multi for s.n cells, oriented as the variable reference: 0, or 1 (no memory).
int make_variable_multi(vector_state &s);

// ---- Callbacks ----
// Writes the point x into the variable cells and recalculates; leaves with the variable box when
// the sheet refuses it.
void write_point(vector_state &s, const double *x);

}  // namespace tv::solver

#endif
