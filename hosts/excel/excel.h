// A stand-in Excel for tests and examples: it loads an add-in, hands it its callback, runs its life
// cycle, answers the Excel functions the add-ins call (and refuses every other number), and calls
// registered worksheet functions as a formula would. It keeps a log of every call an add-in makes,
// checks that every value it hands out is released exactly once, and can be told to fail a chosen
// call. hosts/excel/README.md says what it answers where Excel leaves a choice.
#ifndef TARVEX_HOSTS_EXCEL_H
#define TARVEX_HOSTS_EXCEL_H

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "xlcall.h"

namespace tv::excel {

// A value as a formula sees it: a cell's contents, a range's values, a function's result.
struct value {
  enum kind_t : std::uint32_t {
    number = xltypeNum,
    text = xltypeStr,
    boolean = xltypeBool,
    error = xltypeErr,
    multi = xltypeMulti,
    missing = xltypeMissing,  // an omitted argument
    nil = xltypeNil,          // an empty cell
    integer = xltypeInt,
    reference = xltypeRef     // cells of a sheet: one or more areas
  };
  kind_t kind = nil;
  double num = 0;     // number
  std::int32_t w = 0;  // integer, Boolean (0 or 1), error code
  std::u16string str;  // text
  int rows = 0, columns = 0;
  std::vector<value> cells;  // multi: rows x columns cells, row by row
  IDSHEET sheet = 0;              // reference: the sheet's id
  std::vector<XLREF12> areas;     // reference: its areas, 0-based and inclusive

  static value of(double x);
  static value of_text(std::u16string s);
  static value of_bool(bool b);
  static value of_error(int code);
  static value of_int(int i);
  static value omitted();
  static value empty();
  // A range's values: rows x columns cells, row by row.
  static value range(int rows, int columns, std::vector<value> cells);
  // A reference to one area of a sheet.
  static value ref(IDSHEET sheet, int first_row, int last_row, int first_column, int last_column);
};
bool operator==(const value &a, const value &b);
bool operator!=(const value &a, const value &b);
// UTF-16 texts to and from UTF-8, for tests that write their texts as UTF-8.
std::string to_utf8(const std::u16string &s);
std::u16string from_utf8(const std::string &s);

// For test messages: "1.5", "\"abc\"" (UTF-8), "#VALUE!", "{2x2: 1, 2; 3, 4}".
std::string describe(const value &v);

// One call an add-in made: the function number, its arguments, Excel's return code and the value
// it answered (empty when it answered none).
struct call_record {
  int xlfn;
  std::vector<value> args;
  int rc;
  value answer;
};

class addin;
class excel;
struct owned_memory;

// A formula: a C++ callable over other cells (it reads them through the excel it is given). Only
// recalculation runs it; its cell shows what it answered last (empty before the first run).
using formula = std::function<value(const excel &)>;

// One cell written through function 16387 (set cells): where, and the value it received.
struct cell_write {
  IDSHEET sheet;
  int row, column;  // 0-based
  value written;
};

// One alert box shown through ALERT: its text and type.
struct alert_record {
  std::u16string text;
  int type;
};

// One scripted answer to DIALOG.BOX: what the user types into which items (edit boxes and list
// boxes, by item number), then the button pressed: an item number, `esc` for the Esc key, or
// `cannot_show` for a dialog that Excel cannot show (the answer is then #VALUE!).
struct dialog_step {
  static constexpr int esc = -1;
  static constexpr int cannot_show = -2;
  std::vector<std::pair<int, value>> typed;
  int press = esc;
};

// One showing of a dialog: its title (row 0, column 5), the item that had the focus (row 0,
// column 6), and column 6 of every row as shown (the fields' values; fields[0] is the focus).
struct dialog_showing {
  std::u16string title;
  int focus;
  std::vector<value> fields;
  value definition;  // the whole rows x 7 table
  // The value item k showed (empty past the last row).
  value field(int k) const {
    return k >= 0 && std::size_t(k) < fields.size() ? fields[std::size_t(k)] : value();
  }
};

// A menu on the worksheet menu bar: its name and, for a menu an add-in added, the rows of the
// table ADD.MENU received (row 0 names the menu), each as the values of its cells.
struct menu {
  std::u16string name;
  std::vector<std::vector<value>> rows;
};
  // the memory behind a value the stand-in hands out

// A registered function: who registered it and the texts of the registration, in Excel's order
// (procedure, type text, function text, argument text, macro type, category, shortcut, help
// topic, function help, argument helps).
struct registration {
  addin *owner;
  void *procedure;
  std::vector<std::u16string> texts;
  double id;
  const std::u16string &type_text() const { return texts[1]; }
  const std::u16string &function_text() const { return texts[2]; }
  // Macro type "2": a command, run from a menu, a shortcut or by name.
  bool is_command() const { return texts.size() > 4 && texts[4] == u"2"; }
  std::u16string shortcut() const { return texts.size() > 6 ? texts[6] : std::u16string(); }
};

class excel {
 public:
  // One stand-in Excel at a time: it answers the callback of every add-in it loads.
  excel();
  ~excel();
  excel(const excel &) = delete;
  excel &operator=(const excel &) = delete;

  // The callback: what MdCallBack12 and the entry point handed to SetExcel12EntryPt run.
  int dispatch(int xlfn, int count, LPXLOPER12 *args, LPXLOPER12 result);

  // Every call the add-ins made, in order, and those of one function number.
  const std::vector<call_record> &calls() const { return calls_; }
  std::vector<call_record> calls_of(int xlfn) const;
  void forget_calls() { calls_.clear(); }

  // What went wrong on the add-ins' side or beyond what the stand-in implements: function numbers
  // it does not implement, releases of values it did not hand out or released already, malformed
  // records, results it could not take. Tests expect none unless they provoke one.
  const std::vector<std::string> &faults() const { return faults_; }
  // Forgets the faults seen so far (for a test that provoked one on purpose).
  void forget_faults() { faults_.clear(); }
  // Values handed out to add-ins and not released yet.
  std::size_t unreleased() const { return handed_out_.size(); }

  // The nth next call of function xlfn (1: the very next) does nothing and answers rc.
  void fail_call(int xlfn, int nth = 1, int rc = xlretFailed);

  // The registration whose function text is `name`, or null.
  const registration *registered(const std::u16string &name) const;
  // Defines a name as a user would; registering a function defines its function text.
  void define_name(const std::u16string &name, const value &v) { names_[name] = v; }
  // Whether the workbook has the name (registering a function defines its function text).
  bool has_name(const std::u16string &name) const { return names_.count(name) != 0; }

  // Evaluates =name(args...): builds the arguments from the registered type text as Excel does,
  // calls the function, copies its result and releases it as Excel does (xlAutoFree12 for a
  // result flagged for it). Missing trailing arguments are omitted ones.
  value call(const std::u16string &name, const std::vector<value> &args);

  // Runs a registered command as the menu or its name does; -1 when no command has the name.
  int run_command(const std::u16string &name);
  // Runs the command whose shortcut is `letter` (Ctrl+letter); -1 when none has it.
  int press_shortcut(char16_t letter);

  // ---- The workbook ----
  // Excel starts with one sheet, "Sheet1", active. Sheet ids are opaque numbers, as in Excel.
  IDSHEET add_sheet(const std::u16string &name);
  void activate(IDSHEET sheet) { active_ = sheet; }
  IDSHEET active_sheet() const { return active_; }
  // The sheet's id, or 0 when there is no sheet of that name (compared without regard to case).
  IDSHEET sheet_id(const std::u16string &name) const;

  // Parses a reference text as TEXTREF does ("B2", "$A$1:C3", "Sheet2!A1", "'My sheet'!B:B",
  // "A1:A3,C1"): the reference, its sheet being the active one when the text names none. False,
  // and `out` untouched, for a text that is no reference or names no sheet of the workbook.
  bool parse_reference(const std::u16string &text, value &out) const;

  // A user's entry: a constant (replacing any formula) or a formula, in the cell at the top left
  // of an A1 text. Not logged as a write. An invalid text aborts the test program.
  void put(const std::u16string &a1, const value &v);
  void put_formula(const std::u16string &a1, formula f);
  // What the cell shows: its constant, or its formula's last result; empty when it holds nothing.
  value cell(IDSHEET sheet, int row, int column) const;
  value cell(const std::u16string &a1) const;

  // CALCULATE.DOCUMENT runs the formulas of the active sheet, once each, in the order they were
  // entered; this counts its runs.
  int recalculations() const { return recalculations_; }
  // Every cell written by function 16387, in order.
  const std::vector<cell_write> &writes() const { return writes_; }
  void forget_writes() { writes_.clear(); }
  // Every alert shown, in order.
  const std::vector<alert_record> &alerts() const { return alerts_; }

  // DIALOG.BOX answers from this script, one step per showing, in order. A showing with no step
  // left is a fault and answers FALSE (as Esc would), so that a command that keeps showing its
  // dialog fails its test instead of hanging.
  void script_dialog(std::vector<dialog_step> steps);
  std::size_t dialog_steps_left() const { return dialog_script_.size(); }
  // Every dialog shown, in order.
  const std::vector<dialog_showing> &dialogs() const { return dialogs_; }
  void forget_dialogs() { dialogs_.clear(); }

  // A protected sheet refuses set cells (16387): nothing is written and the call fails.
  void protect(IDSHEET sheet, bool on = true);

  // The worksheet menu bar (bar 10), left to right. It starts with Excel's standard menus, named
  // in English; use_japanese_menus() names them as a Japanese Excel does.
  const std::vector<menu> &menu_bar() const { return menu_bar_; }
  void use_japanese_menus();

 private:
  friend class addin;
  struct planned_failure {
    int xlfn;
    int call;  // which call of xlfn, counted from the stand-in's start
    int rc;
  };

  int get_name(int count, LPXLOPER12 result);
  int register_function(int count, const std::vector<value> &args, LPXLOPER12 result);
  int set_name(int count, const std::vector<value> &args, LPXLOPER12 result);
  int coerce(int count, const std::vector<value> &args, LPXLOPER12 result);
  int release(int count, LPXLOPER12 *args);
  int text_ref(int count, const std::vector<value> &args, LPXLOPER12 result);
  int sheet_id_of_active(int count, LPXLOPER12 result);
  int get_cell(int count, const std::vector<value> &args, LPXLOPER12 result);
  int set_cells(int count, const std::vector<value> &args, LPXLOPER12 result);
  int calculate_document(int count, LPXLOPER12 result);
  int alert(int count, const std::vector<value> &args, LPXLOPER12 result);
  int get_bar(int count, const std::vector<value> &args, LPXLOPER12 result);
  int add_menu(int count, const std::vector<value> &args, LPXLOPER12 result);
  int delete_menu(int count, const std::vector<value> &args, LPXLOPER12 result);
  int find_menu(const std::u16string &name) const;
  int dialog_box(int count, const std::vector<value> &args, LPXLOPER12 result);
  bool valid_dialog(const value &definition, std::string &why) const;
  bool answer_dialog(const value &definition, const dialog_step &step, value &answer);
  // The cell values of a reference's first area (rows x columns, row by row); false for a
  // reference to no sheet of the workbook or too many cells to copy.
  bool area_values(const value &ref, value &out) const;
  int run_registered(const registration *r);
  void hand_out(const value &v, LPXLOPER12 result);
  bool release_one(const XLOPER12 &x);
  void fault(std::string what) { faults_.push_back(std::move(what)); }
  void forget_addin(addin *a);

  std::vector<call_record> calls_;
  std::vector<std::string> faults_;
  std::map<const void *, std::unique_ptr<owned_memory>> handed_out_;
  std::map<int, int> calls_seen_;  // calls made of each function number
  std::vector<planned_failure> planned_failures_;
  std::vector<std::unique_ptr<registration>> registrations_;
  std::map<std::u16string, value> names_;
  std::vector<addin *> addins_;
  addin *calling_ = nullptr;  // the add-in whose code is running
  value last_answer_;  // what hand_out gave the call being answered
  double next_id_ = 1;

  struct cell_data {
    value shown;
    formula f;  // empty for a constant
  };
  struct sheet_data {
    IDSHEET id;
    std::u16string name;
    std::map<std::pair<int, int>, cell_data> cells;  // (row, column) -> contents
  };
  struct formula_entry {
    IDSHEET sheet;
    int row, column;
  };
  sheet_data *find_sheet(IDSHEET id);
  const sheet_data *find_sheet(IDSHEET id) const;
  std::vector<sheet_data> sheets_;
  IDSHEET active_ = 0;
  IDSHEET next_sheet_id_ = 0x5100;
  std::vector<formula_entry> formula_order_;
  int recalculations_ = 0;
  std::vector<cell_write> writes_;
  std::vector<alert_record> alerts_;
  std::vector<menu> menu_bar_;
  std::vector<dialog_step> dialog_script_;  // front first
  std::vector<dialog_showing> dialogs_;
  int unscripted_showings_ = 0;
  std::vector<IDSHEET> protected_;
};

// An add-in loaded into the stand-in Excel from its full path; unloaded with the object.
class addin {
 public:
  addin(excel &xl, std::string path);
  ~addin();
  addin(const addin &) = delete;
  addin &operator=(const addin &) = delete;

  bool loaded() const { return lib_ != nullptr; }
  const std::string &path() const { return path_; }
  void *symbol(const char *name) const;

  // Hands Excel's callback through SetExcel12EntryPt; an add-in not given it finds MdCallBack12
  // in the main program (which must then export it).
  void hand_entry_point();

  // The life cycle; each answers the entry point's int, or -1 when the add-in lacks it.
  int auto_open();
  int auto_close();
  int auto_add();
  int auto_remove();
  // xlAddInManagerInfo12(action), copied; an empty value when the add-in answers null or lacks it.
  value manager_info(const value &action);

 private:
  friend class excel;
  int run_int_entry(const char *name);
  excel *xl_;  // null once Excel has gone
  std::string path_;
  void *lib_ = nullptr;
};

}  // namespace tv::excel

// Excel's callback as an add-in finds it in the main program.
extern "C" TV_EXPORT int TV_STDCALL MdCallBack12(int xlfn, int coper, LPXLOPER12 *rgpxloper12,
                                                 LPXLOPER12 xloper12Res);

#endif
