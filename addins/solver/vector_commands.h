// What the commands over a vector of variable cells share (fNLEq, fNLOpt, fNLLsq): their dialog,
// whose rows from the variable box down are laid out alike; the start-value and output references,
// which default to the variable cells; and the evaluation of the worksheet at a point.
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

// ---- State ----
// What the callbacks of a vector command read: the references resolved at the last Compute, the
// variable multi, the counts.
struct vector_state {
  command_frame frame;
  int variable_item;  // the variable box, reported when the sheet refuses a point
  XLOPER12 variable, function, extra;  // extra: the Jacobian or derivative cells
  XLOPER12 multi;                      // the variable multi: n cells along the variable cells
  int n, m;                            // variables; functions (fNLLsq)
};

// ---- Compute ----
// A reference whose box may be left empty, the variable reference then standing in for it: the
// start values and the output cells. item is the box that reports its faults: its own, or the
// variable box's when the variable reference stands in.
struct vector_end {
  XLOPER12 ref;
  int item;
};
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
