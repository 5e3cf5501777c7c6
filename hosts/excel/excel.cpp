/*
 * Add-in callbacks arrive at MdCallBack12, which hands each one to the single live excel object.
 * That object's dispatch reads the argument records into values, logs the call, and lets a planned
 * failure answer first. Otherwise it routes the function number to a handler that answers through
 * hand_out. addin opens a library by full path, joins its excel's list, and brackets each entry
 * point it runs by setting calling_, which get_name reads. Destroying the excel closes every
 * loaded library and nulls each add-in's back pointer, while destroying an add-in first drops its
 * registrations.
 */
#include "excel.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "excel_internal.h"
#include "dynlib.h"

#if defined(_WIN32)
#  include <windows.h>
#else
#  include <dlfcn.h>
#endif

namespace tv::excel {

// ---- The callback ----------------------------------------------------------------------------

namespace {
// Set by the constructor and cleared by the destructor; while it is null, MdCallBack12 answers
// xlretFailed.
excel *current_excel = nullptr;
}

namespace {
// The two arrays pair up by position, since use_japanese_menus renames menu_bar_ entry by entry.
const char16_t *const standard_menus_en[] = {u"File", u"Edit",  u"View",   u"Insert", u"Format",
                                             u"Tools", u"Data", u"Window", u"Help"};
const char16_t *const standard_menus_ja[] = {u"ファイル", u"編集",   u"表示",       u"挿入",
                                             u"書式",     u"ツール", u"データ",     u"ウィンドウ",
                                             u"ヘルプ"};
}  // namespace

excel::excel() {
  // A second live instance aborts, because the callback global can point at only one.
  if (current_excel != nullptr) std::abort();  // one stand-in Excel at a time
  current_excel = this;
  active_ = add_sheet(u"Sheet1");
  for (const char16_t *name : standard_menus_en) menu_bar_.push_back(menu{name, {}});
}

// Only the names of the first nine menu bar entries change, in order; their rows stay as they are.
void excel::use_japanese_menus() {
  for (std::size_t i = 0; i < std::size(standard_menus_ja); ++i)
    menu_bar_[i].name = standard_menus_ja[i];
}

excel::~excel() {
  current_excel = nullptr;
  // Add-ins still loaded are unloaded with Excel.
  for (addin *a : addins_) {
    tv::dynlib_close(a->lib_);
    a->lib_ = nullptr;
    a->xl_ = nullptr;
  }
}

std::vector<call_record> excel::calls_of(int xlfn) const {
  std::vector<call_record> out;
  for (const call_record &c : calls_)
    if (c.xlfn == xlfn) out.push_back(c);
  return out;
}

// nth counts from the calls already seen. After two xlCoerce calls, fail_call(xlCoerce) targets
// call 3, the very next one.
void excel::fail_call(int xlfn, int nth, int rc) {
  planned_failures_.push_back({xlfn, calls_seen_[xlfn] + nth, rc});
}

const registration *excel::registered(const std::u16string &name) const {
  for (const auto &r : registrations_)
    if (r->function_text() == name) return r.get();
  return nullptr;
}

int excel::dispatch(int xlfn, int count, LPXLOPER12 *args, LPXLOPER12 result) {
  call_record rec{xlfn, {}, xlretSuccess, value()};
  // Bad counts and argument records are logged with the arguments read so far. They return before
  // calls_seen_ is incremented, so they never use up a planned failure.
  if (count < 0 || count > 255 || (count > 0 && args == nullptr)) {
    fault("function " + std::to_string(xlfn) + " called with " + std::to_string(count) + " arguments");
    rec.rc = xlretInvCount;
    calls_.push_back(rec);
    return rec.rc;
  }
  for (int i = 0; i < count; ++i) {
    value v;
    std::string why;
    bool ok = args[i] != nullptr;
    if (!ok)
      why = "a null record";
    else if (xlfn == xlFree)
      v.kind = value::kind_t(args[i]->xltype);  // a value being released is not read: it may be gone
    else
      ok = read(*args[i], v, why);
    if (!ok) {
      fault("function " + std::to_string(xlfn) + ", argument " + std::to_string(i + 1) + ": " + why);
      rec.rc = xlretInvXloper;
      calls_.push_back(rec);
      return rec.rc;
    }
    rec.args.push_back(std::move(v));
  }
  // A planned failure answers instead of the function.
  int seen = ++calls_seen_[xlfn];
  for (auto it = planned_failures_.begin(); it != planned_failures_.end(); ++it) {
    if (it->xlfn == xlfn && it->call == seen) {
      rec.rc = it->rc;
      planned_failures_.erase(it);
      calls_.push_back(rec);
      return rec.rc;
    }
  }
  // The record is logged before the handler runs and completed by index afterwards, because a
  // reference into calls_ would dangle if the vector grew.
  std::size_t index = calls_.size();
  calls_.push_back(rec);
  // Clearing last_answer_ means a handler that hands nothing out logs an empty answer.
  last_answer_ = value();
  int rc;
  switch (xlfn) {
    case xlGetName: rc = get_name(count, result); break;
    case xlfRegister: rc = register_function(count, calls_[index].args, result); break;
    case xlfSetName: rc = set_name(count, calls_[index].args, result); break;
    case xlCoerce: rc = coerce(count, calls_[index].args, result); break;
    case xlFree: rc = release(count, args); break;
    case xlfTextref: rc = text_ref(count, calls_[index].args, result); break;
    case xlSheetId: rc = sheet_id_of_active(count, result); break;
    case xlfGetCell: rc = get_cell(count, calls_[index].args, result); break;
    case xlSet: rc = set_cells(count, calls_[index].args, result); break;
    case xlcCalculateDocument: rc = calculate_document(count, result); break;
    case xlcAlert: rc = alert(count, calls_[index].args, result); break;
    case xlfGetBar: rc = get_bar(count, calls_[index].args, result); break;
    case xlfAddMenu: rc = add_menu(count, calls_[index].args, result); break;
    case xlfDeleteMenu: rc = delete_menu(count, calls_[index].args, result); break;
    case xlfDialogBox: rc = dialog_box(count, calls_[index].args, result); break;
    default:
      fault("function " + std::to_string(xlfn) + " is not implemented by the stand-in Excel");
      rc = xlretInvXlfn;
  }
  calls_[index].rc = rc;
  calls_[index].answer = last_answer_;
  return rc;
}
// calling_ is set only while run_int_entry or manager_info runs an add-in's entry point.
int excel::get_name(int count, LPXLOPER12 result) {
  if (count != 0) return xlretInvCount;
  if (calling_ == nullptr) {
    fault("the add-in's path asked for outside a call of an add-in");
    return xlretFailed;
  }
  hand_out(value::of_text(from_utf8(calling_->path())), result);
  return xlretSuccess;
}

namespace {

// The first character is the return type and the rest are the arguments. "BBJ" passes (returns B,
// takes B and J), while nine argument letters or a letter outside BJCQU fail.
bool valid_type_text(const std::u16string &t) {
  if (t.empty() || std::u16string(u"UQBJ").find(t[0]) == std::u16string::npos) return false;
  if (t.size() - 1 > 8) return false;  // the stand-in calls functions of up to 8 arguments
  for (std::size_t i = 1; i < t.size(); ++i)
    if (std::u16string(u"BJCQU").find(t[i]) == std::u16string::npos) return false;
  return true;
}

}  // namespace

int excel::register_function(int count, const std::vector<value> &args, LPXLOPER12 result) {
  // Four arguments ensure that texts[0] to texts[2] (procedure, type text, function text) exist.
  if (count < 4) return xlretInvCount;
  std::vector<std::u16string> texts;
  // Missing and nil arguments become empty texts, so every later text keeps its position in
  // Excel's order.
  for (int i = 1; i < count; ++i) {
    const value &a = args[std::size_t(i)];
    if (a.kind == value::text)
      texts.push_back(a.str);
    else if (a.kind == value::missing || a.kind == value::nil)
      texts.emplace_back();
    else {
      hand_out(value::of_error(xlerrValue), result);
      return xlretSuccess;
    }
  }
  addin *owner = nullptr;
  if (args[0].kind == value::text) {
    // The owner is found by comparing the UTF-16 path with each loaded add-in's path; when several
    // match, the last one wins.
    for (addin *a : addins_)
      if (from_utf8(a->path()) == args[0].str) owner = a;
  }
  // Excel refuses a row whose module is not loaded, whose procedure the module does not export
  // or whose type text it cannot read: the answer is #VALUE!.
  void *proc = owner ? owner->symbol(to_utf8(texts[0]).c_str()) : nullptr;
  // A command (macro type "2") takes no arguments; its type text is not read.
  bool command = texts.size() > 4 && texts[4] == u"2";
  if (proc == nullptr || (!command && !valid_type_text(texts[1])) || texts[2].empty()) {
    hand_out(value::of_error(xlerrValue), result);
    return xlretSuccess;
  }
  // The id is drawn before any older registration is dropped. Registering a function text again
  // replaces its entry with a new id and rebinds the name to that id.
  double id = next_id_++;
  for (auto it = registrations_.begin(); it != registrations_.end(); ++it) {
    if ((*it)->function_text() == texts[2]) {
      registrations_.erase(it);
      break;
    }
  }
  registrations_.push_back(std::make_unique<registration>(registration{owner, proc, texts, id}));
  names_[texts[2]] = value::of(id);
  hand_out(value::of(id), result);
  return xlretSuccess;
}

int excel::set_name(int count, const std::vector<value> &args, LPXLOPER12 result) {
  if (count != 1 && count != 2) return xlretInvCount;
  if (args[0].kind != value::text || args[0].str.empty()) {
    hand_out(value::of_error(xlerrValue), result);
    return xlretSuccess;
  }
  if (count == 2) {
    names_[args[0].str] = args[1];
    hand_out(value::of_bool(true), result);
    return xlretSuccess;
  }
  // The name alone deletes it.
  bool had = names_.erase(args[0].str) != 0;
  // Deleting a name that was never defined answers #VALUE!.
  hand_out(had ? value::of_bool(true) : value::of_error(xlerrValue), result);
  return xlretSuccess;
}

int excel::coerce(int count, const std::vector<value> &args, LPXLOPER12 result) {
  if (count != 1 && count != 2) return xlretInvCount;
  double mask = 0;
  if (count == 2 && !to_number(args[1], mask)) return xlretFailed;
  const double number_or_multi = xltypeNum | xltypeMulti;
  // Only three target masks are served: integer, number, and number-or-multi. Calling with no mask
  // counts as unimplemented.
  if (count == 1 || (mask != xltypeInt && mask != xltypeNum && mask != number_or_multi)) {
    fault("coercion to type mask " + number_text(mask) + " is not implemented by the stand-in");
    return xlretFailed;
  }
  // A reference stands for the values of its first area's cells.
  value source = args[0];
  if (source.kind == value::reference) {
    // A reference with more than one area, or one whose cells cannot be copied, fails.
    if (source.areas.size() != 1 || !area_values(args[0], source)) return xlretFailed;
    if (source.rows == 1 && source.columns == 1 && mask != number_or_multi) source = source.cells[0];
  }
  // For example, a 1x1 multi holding the text "2" answers 2, a 2x1 range passes through unchanged,
  // and a lone text "a" comes back as a 1x1 multi.
  if (mask == number_or_multi) {
    // One cell becomes a number when it converts to one; otherwise the values as they are.
    double x;
    const value &single = source.kind == value::multi && source.cells.size() == 1 ? source.cells[0]
                                                                                  : source;
    if (single.kind != value::multi && single.kind != value::missing && to_number(single, x)) {
      hand_out(value::of(x), result);
      return xlretSuccess;
    }
    if (source.kind != value::multi) {
      if (single.kind == value::missing) return xlretFailed;
      source = value::range(1, 1, {single});
    }
    hand_out(source, result);
    return xlretSuccess;
  }
  double x;
  // An omitted argument fails even if to_number accepts it.
  if (!to_number(source, x) || source.kind == value::missing) return xlretFailed;
  if (mask == xltypeNum) {
    hand_out(value::of(x), result);
    return xlretSuccess;
  }
  std::int32_t i;
  // to_int fails when x does not fit a 32-bit integer.
  if (!to_int(x, i)) return xlretFailed;
  hand_out(value::of_int(i), result);
  return xlretSuccess;
}
// ~addin calls this before closing its library, so no registration keeps a procedure of the
// unloaded module.
void excel::forget_addin(addin *a) {
  for (auto it = registrations_.begin(); it != registrations_.end();) {
    if ((*it)->owner == a)
      it = registrations_.erase(it);
    else
      ++it;
  }
  for (auto it = addins_.begin(); it != addins_.end(); ++it) {
    if (*it == a) {
      addins_.erase(it);
      break;
    }
  }
}

// ---- Add-ins ---------------------------------------------------------------------------------

namespace {

// Excel opens an add-in by its full path; the platform loader takes only base names of siblings.
void *open_by_path(const std::string &path) {
#if defined(_WIN32)
  // LOAD_WITH_ALTERED_SEARCH_PATH makes Windows look for the library's dependencies in its own
  // directory. RTLD_LOCAL keeps its symbols out of the global namespace.
  return LoadLibraryExA(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
#else
  return dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
#endif
}

}  // namespace

addin::addin(excel &xl, std::string path) : xl_(&xl), path_(std::move(path)) {
  lib_ = open_by_path(path_);
  // Only a library that opened joins addins_; loaded() reports whether this one did.
  if (lib_ != nullptr) xl_->addins_.push_back(this);
}

addin::~addin() {
  if (xl_ != nullptr) xl_->forget_addin(this);
  tv::dynlib_close(lib_);
}

void *addin::symbol(const char *name) const { return tv::dynlib_symbol(lib_, name); }

void addin::hand_entry_point() {
  auto set = reinterpret_cast<void(TV_STDCALL *)(EXCEL12PROC)>(symbol("SetExcel12EntryPt"));
  if (set == nullptr) {
    xl_->fault(path_ + " does not export SetExcel12EntryPt");
    return;
  }
  set(&MdCallBack12);
}

int addin::run_int_entry(const char *name) {
  auto entry = reinterpret_cast<int(TV_STDCALL *)()>(symbol(name));
  if (entry == nullptr) return -1;
  // The previous add-in is restored afterwards, so an entry run while another add-in is running
  // does not clear that add-in's calling_.
  addin *previous = xl_->calling_;
  xl_->calling_ = this;
  int r = entry();
  xl_->calling_ = previous;
  return r;
}

int addin::auto_open() { return run_int_entry("xlAutoOpen"); }
int addin::auto_close() { return run_int_entry("xlAutoClose"); }
int addin::auto_add() { return run_int_entry("xlAutoAdd"); }
int addin::auto_remove() { return run_int_entry("xlAutoRemove"); }

value addin::manager_info(const value &action) {
  auto info = reinterpret_cast<LPXLOPER12(TV_STDCALL *)(LPXLOPER12)>(symbol("xlAddInManagerInfo12"));
  if (info == nullptr) return value();
  // mem owns whatever build allocates for the argument and must outlive the info call; it is freed
  // when this function returns.
  owned_memory mem;
  XLOPER12 a = build(action, mem);
  addin *previous = xl_->calling_;
  xl_->calling_ = this;
  LPXLOPER12 p = info(&a);
  xl_->calling_ = previous;
  if (p == nullptr) return value();
  value out;
  std::string why;
  // The add-in's result is copied into out; an unreadable result is logged as a fault and answers
  // empty.
  if (!read(*p, out, why)) {
    xl_->fault("xlAddInManagerInfo12 answered " + why);
    return value();
  }
  return out;
}

}  // namespace tv::excel

// C linkage gives the callback the plain exported name that add-ins look up in the main program.
extern "C" TV_EXPORT int TV_STDCALL MdCallBack12(int xlfn, int coper, LPXLOPER12 *rgpxloper12,
                                                 LPXLOPER12 xloper12Res) {
  if (tv::excel::current_excel == nullptr) return xlretFailed;
  return tv::excel::current_excel->dispatch(xlfn, coper, rgpxloper12, xloper12Res);
}
