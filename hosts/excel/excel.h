// A stand-in Excel for tests and examples: it loads an add-in, hands it its callback, runs its life
// cycle, answers the Excel functions the add-ins call (and refuses every other number), and calls
// registered worksheet functions as a formula would. It keeps a log of every call an add-in makes,
// checks that every value it hands out is released exactly once, and can be told to fail a chosen
// call. hosts/excel/README.md says what it answers where Excel leaves a choice.
#ifndef TARVEX_HOSTS_EXCEL_H
#define TARVEX_HOSTS_EXCEL_H

#include <cstdint>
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
    integer = xltypeInt
  };
  kind_t kind = nil;
  double num = 0;     // number
  std::int32_t w = 0;  // integer, Boolean (0 or 1), error code
  std::u16string str;  // text
  int rows = 0, columns = 0;
  std::vector<value> cells;  // multi: rows x columns cells, row by row

  static value of(double x);
  static value of_text(std::u16string s);
  static value of_bool(bool b);
  static value of_error(int code);
  static value of_int(int i);
  static value omitted();
  static value empty();
  // A range's values: rows x columns cells, row by row.
  static value range(int rows, int columns, std::vector<value> cells);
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
struct owned_memory;  // the memory behind a value the stand-in hands out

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
