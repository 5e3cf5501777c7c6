// The stand-in Excel's dialogs: DIALOG.BOX answered from a script of what the user does.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "excel_internal.h"

namespace tv::excel {

namespace {

// A definition table holds rows x 7 cells, row by row, so dialog_cell finds row 2, column 6 at
// cell 2 * 7 + 6 = 20.
constexpr int dialog_columns = 7;
// Column 6 holds each item's value. In row 0 it is the focus when the dialog is shown, and in the
// answer it is the item number of the button pressed.
constexpr int column_result = 6;
// Counts showings across the whole run that found the script empty. The hundredth such showing
// aborts, so a command that reopens its dialog in a loop ends the test instead of hanging it.
constexpr int unscripted_showings_before_abort = 100;

// Item codes, without the 100 (trigger) and 200 (disabled) Excel adds to them.
enum item_code {
  item_default_ok = 1,
  item_cancel = 2,
  item_ok = 3,
  item_default_cancel = 4,
  item_text = 6,
  item_integer = 7,
  item_number = 8,
  item_formula = 9,
  item_reference = 10,
  item_list = 15,
};

// Excel's item codes run from 1 to 24.
bool known_item_code(int code) { return code >= 1 && code <= 24; }

// Callers keep row below definition.rows and column below dialog_columns.
const value &dialog_cell(const value &definition, int row, int column) {
  return definition.cells[std::size_t(row) * dialog_columns + std::size_t(column)];
}

// A cell of a definition as a number: a number, or a text holding one ("602", "06"); nil is 0.
bool dialog_number(const value &v, double &out) {
  if (v.kind == value::nil) {
    out = 0;
    return true;
  }
  return (v.kind == value::number || v.kind == value::integer || v.kind == value::text) &&
         to_number(v, out);
}

// The code is truncated and reduced modulo 100, so 206 gives 6 (a text box) and 103 gives 3 (OK).
// A cell that is no number counts as 0.
int item_code_of(const value &definition, int row) {
  double code = 0;
  dialog_number(dialog_cell(definition, row, 0), code);
  return int(code) % 100;
}

}  // namespace

// New steps queue behind any steps still unused, so several calls add to the script in order.
void excel::script_dialog(std::vector<dialog_step> steps) {
  for (dialog_step &s : steps) dialog_script_.push_back(std::move(s));
}

// Removing first and then adding keeps each sheet in protected_ at most once, however often this
// is called.
void excel::protect(IDSHEET sheet, bool on) {
  protected_.erase(std::remove(protected_.begin(), protected_.end(), sheet), protected_.end());
  if (on) protected_.push_back(sheet);
}

// Row 0 describes the dialog itself (title, focus), so it only needs numeric position columns.
// Every later row also needs a whole item code from 1 to 24 once the hundreds are dropped. A list
// box must name a defined multi value, which lets answer_dialog use names_.at without the lookup
// failing.
bool excel::valid_dialog(const value &definition, std::string &why) const {
  if (definition.kind != value::multi || definition.columns != dialog_columns ||
      definition.rows < 2) {
    why = "a definition that is not a table of seven columns and at least two rows";
    return false;
  }
  for (int k = 0; k < definition.rows; ++k) {
    // Columns 1 to 4 are the item's position and size; nil passes as 0.
    for (int j = 1; j <= 4; ++j) {
      double x;
      if (!dialog_number(dialog_cell(definition, k, j), x)) {
        why = "row " + std::to_string(k) + ", column " + std::to_string(j) + " is no number";
        return false;
      }
    }
    if (k == 0) continue;
    double code;
    // The trunc test refuses codes such as 6.5 before the modulo could hide the fraction.
    if (!dialog_number(dialog_cell(definition, k, 0), code) || code != std::trunc(code) ||
        !known_item_code(int(code) % 100)) {
      why = "row " + std::to_string(k) + " has the unknown item code " +
            describe(dialog_cell(definition, k, 0));
      return false;
    }
    if (int(code) % 100 == item_list) {
      const value &name = dialog_cell(definition, k, 5);
      auto it = name.kind == value::text ? names_.find(name.str) : names_.end();
      if (it == names_.end() || it->second.kind != value::multi) {
        why = "the list box of row " + std::to_string(k) + " names no defined list: " +
              describe(name);
        return false;
      }
    }
  }
  return true;
}

// The answer to one step: the definition with the typed values in column 6 and the chosen item in
// row 0, or FALSE for a cancel button or Esc. False (a fault) for a step the dialog cannot take.
bool excel::answer_dialog(const value &definition, const dialog_step &step, value &answer) {
  // Starting from a copy keeps the initial column 6 values of items the step does not type into.
  answer = definition;
  for (const auto &[item, typed] : step.typed) {
    if (item < 1 || item >= definition.rows) {
      fault("DIALOG.BOX: typed into item " + std::to_string(item) + ", which the dialog lacks");
      return false;
    }
    int code = item_code_of(definition, item);
    value shown = typed;
    double x;
    bool ok = true;
    switch (code) {
      // For example, "12" is stored as the number 12, while "1.5" is refused by an integer box (7)
      // but accepted by a number box (8). Empty text or nil clears the field.
      case item_integer:
      case item_number:
        // Excel takes a number edit box's text as a number and refuses anything else.
        if (typed.kind == value::text && typed.str.empty())
          shown = value();
        else if (typed.kind == value::nil)
          shown = value();
        else if (to_number(typed, x) && (code == item_number || x == std::trunc(x)))
          shown = value::of(x);
        else
          ok = false;
        break;
      case item_text:
      case item_formula:
      case item_reference: ok = typed.kind == value::text; break;
      // The choice is a 1-based index into the list's rows, so a three-row list accepts only 1, 2
      // or 3.
      case item_list: {
        const value &list = names_.at(dialog_cell(definition, item, 5).str);
        ok = to_number(typed, x) && x == std::trunc(x) && x >= 1 && x <= double(list.rows);
        if (ok) shown = value::of(x);
        break;
      }
      // Buttons and the other item codes take no typing.
      default: ok = false;
    }
    if (!ok) {
      fault("DIALOG.BOX: item " + std::to_string(item) + " (code " + std::to_string(code) +
            ") does not take " + describe(typed));
      return false;
    }
    answer.cells[std::size_t(item) * dialog_columns + column_result] = shown;
  }
  // Esc answers FALSE even after typing, although the typed values were still checked above.
  if (step.press == dialog_step::esc) {
    answer = value::of_bool(false);
    return true;
  }
  // A press outside items 1 to rows - 1 gives code 0, which the button check below turns into a
  // fault.
  int code = step.press >= 1 && step.press < definition.rows
                 ? item_code_of(definition, step.press) : 0;
  if (code == item_cancel || code == item_default_cancel) {
    answer = value::of_bool(false);
    return true;
  }
  if (code != item_ok && code != item_default_ok) {
    fault("DIALOG.BOX: item " + std::to_string(step.press) + " is no button that closes it");
    return false;
  }
  // Row 0, column 6 receives the pressed button's item number.
  answer.cells[column_result] = value::of(step.press);
  return true;
}

int excel::dialog_box(int count, const std::vector<value> &args, LPXLOPER12 result) {
  if (count != 1) {
    fault("DIALOG.BOX is implemented with a definition table only");
    return xlretInvCount;
  }
  const value &definition = args[0];
  std::string why;
  if (!valid_dialog(definition, why)) {
    fault("DIALOG.BOX: " + why);
    hand_out(value::of_error(xlerrValue), result);
    return xlretSuccess;
  }
  // The showing is recorded before the script is consulted, so showings with no step left, or with
  // a cannot_show step, also appear in dialogs().
  dialog_showing shown;
  const value &title = dialog_cell(definition, 0, 5);
  if (title.kind == value::text) shown.title = title.str;
  double focus = 0;
  dialog_number(dialog_cell(definition, 0, column_result), focus);
  shown.focus = int(focus);
  for (int k = 0; k < definition.rows; ++k)
    shown.fields.push_back(dialog_cell(definition, k, column_result));
  shown.definition = definition;
  dialogs_.push_back(std::move(shown));

  if (dialog_script_.empty()) {
    fault("DIALOG.BOX \"" + to_utf8(dialogs_.back().title) + "\" shown with no scripted step left");
    if (++unscripted_showings_ >= unscripted_showings_before_abort) {
      std::fprintf(stderr, "stand-in Excel: a dialog keeps being shown without a script\n");
      std::abort();
    }
    hand_out(value::of_bool(false), result);
    return xlretSuccess;
  }
  // Steps are consumed from the front, one per showing.
  dialog_step step = std::move(dialog_script_.front());
  dialog_script_.erase(dialog_script_.begin());
  if (step.press == dialog_step::cannot_show) {
    hand_out(value::of_error(xlerrValue), result);
    return xlretSuccess;
  }
  value answer;
  // A step the dialog cannot take has already been logged as a fault and answers FALSE, as a
  // cancel would.
  if (!answer_dialog(definition, step, answer)) answer = value::of_bool(false);
  hand_out(answer, result);
  return xlretSuccess;
}

}  // namespace tv::excel
