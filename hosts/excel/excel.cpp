#include "excel.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "dynlib.h"

#if defined(_WIN32)
#  include <windows.h>
#else
#  include <dlfcn.h>
#endif

namespace tv::excel {

// ---- Values ----------------------------------------------------------------------------------

value value::of(double x) {
  value v;
  v.kind = number;
  v.num = x;
  return v;
}
value value::of_text(std::u16string s) {
  value v;
  v.kind = text;
  v.str = std::move(s);
  return v;
}
value value::of_bool(bool b) {
  value v;
  v.kind = boolean;
  v.w = b ? 1 : 0;
  return v;
}
value value::of_error(int code) {
  value v;
  v.kind = error;
  v.w = code;
  return v;
}
value value::of_int(int i) {
  value v;
  v.kind = integer;
  v.w = i;
  return v;
}
value value::omitted() {
  value v;
  v.kind = missing;
  return v;
}
value value::empty() { return value(); }
value value::ref(IDSHEET sheet, int first_row, int last_row, int first_column, int last_column) {
  value v;
  v.kind = reference;
  v.sheet = sheet;
  v.areas.push_back(XLREF12{first_row, last_row, first_column, last_column});
  return v;
}
value value::range(int rows, int columns, std::vector<value> cells) {
  value v;
  v.kind = multi;
  v.rows = rows;
  v.columns = columns;
  v.cells = std::move(cells);
  return v;
}

bool operator==(const value &a, const value &b) {
  if (a.kind != b.kind) return false;
  switch (a.kind) {
    case value::number: return a.num == b.num || (std::isnan(a.num) && std::isnan(b.num));
    case value::text: return a.str == b.str;
    case value::boolean:
    case value::error:
    case value::integer: return a.w == b.w;
    case value::multi: return a.rows == b.rows && a.columns == b.columns && a.cells == b.cells;
    case value::reference: {
      if (a.sheet != b.sheet || a.areas.size() != b.areas.size()) return false;
      for (std::size_t i = 0; i < a.areas.size(); ++i) {
        const XLREF12 &p = a.areas[i], &q = b.areas[i];
        if (p.rwFirst != q.rwFirst || p.rwLast != q.rwLast || p.colFirst != q.colFirst ||
            p.colLast != q.colLast)
          return false;
      }
      return true;
    }
    default: return true;
  }
}
bool operator!=(const value &a, const value &b) { return !(a == b); }

std::string to_utf8(const std::u16string &s) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    std::uint32_t c = s[i];
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] < 0xE000)
      c = 0x10000 + ((c - 0xD800) << 10) + (s[++i] - 0xDC00);
    if (c < 0x80) {
      out += char(c);
    } else if (c < 0x800) {
      out += char(0xC0 | (c >> 6));
      out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += char(0xE0 | (c >> 12));
      out += char(0x80 | ((c >> 6) & 0x3F));
      out += char(0x80 | (c & 0x3F));
    } else {
      out += char(0xF0 | (c >> 18));
      out += char(0x80 | ((c >> 12) & 0x3F));
      out += char(0x80 | ((c >> 6) & 0x3F));
      out += char(0x80 | (c & 0x3F));
    }
  }
  return out;
}

std::u16string from_utf8(const std::string &s) {
  std::u16string out;
  for (std::size_t i = 0; i < s.size();) {
    unsigned char b = static_cast<unsigned char>(s[i]);
    int extra = b < 0x80 ? 0 : b < 0xE0 ? 1 : b < 0xF0 ? 2 : 3;
    std::uint32_t c = extra == 0 ? b : b & (0x3F >> extra);
    for (int k = 1; k <= extra && i + std::size_t(k) < s.size(); ++k)
      c = (c << 6) | (static_cast<unsigned char>(s[i + std::size_t(k)]) & 0x3F);
    i += std::size_t(extra) + 1;
    if (c >= 0x10000) {
      out += char16_t(0xD800 + ((c - 0x10000) >> 10));
      out += char16_t(0xDC00 + ((c - 0x10000) & 0x3FF));
    } else {
      out += char16_t(c);
    }
  }
  return out;
}

namespace {

const char *error_text(int code) {
  switch (code) {
    case xlerrNull: return "#NULL!";
    case xlerrDiv0: return "#DIV/0!";
    case xlerrValue: return "#VALUE!";
    case xlerrRef: return "#REF!";
    case xlerrName: return "#NAME?";
    case xlerrNum: return "#NUM!";
    case xlerrNA: return "#N/A";
    case xlerrGettingData: return "#GETTING_DATA";
    default: return "#?";
  }
}

std::string number_text(double x) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.15g", x);
  return buf;
}

}  // namespace

std::string describe(const value &v) {
  switch (v.kind) {
    case value::number: return number_text(v.num);
    case value::text: return "\"" + to_utf8(v.str) + "\"";
    case value::boolean: return v.w ? "TRUE" : "FALSE";
    case value::error: return error_text(v.w);
    case value::integer: return "int " + std::to_string(v.w);
    case value::missing: return "(omitted)";
    case value::nil: return "(empty)";
    case value::multi: {
      std::string s = "{" + std::to_string(v.rows) + "x" + std::to_string(v.columns) + ":";
      for (std::size_t i = 0; i < v.cells.size(); ++i) {
        s += i == 0 ? " " : (v.columns > 0 && i % std::size_t(v.columns) == 0 ? "; " : ", ");
        s += describe(v.cells[i]);
      }
      return s + "}";
    }
    case value::reference: {
      std::string s = "ref sheet " + std::to_string(v.sheet);
      for (const XLREF12 &a : v.areas) {
        s += " R" + std::to_string(a.rwFirst + 1) + "C" + std::to_string(a.colFirst + 1) + ":R" +
             std::to_string(a.rwLast + 1) + "C" + std::to_string(a.colLast + 1);
      }
      return s;
    }
  }
  return "(unknown)";
}

// ---- Records handed to add-ins ---------------------------------------------------------------

// The memory behind one value the stand-in handed out, or behind one call's arguments.
struct owned_memory {
  std::vector<std::unique_ptr<XCHAR[]>> texts;
  std::vector<std::unique_ptr<XLOPER12[]>> arrays;
  std::vector<std::unique_ptr<char[]>> bytes;
};

namespace {

constexpr std::size_t max_text_units = 32767;

XCHAR *counted_copy(const std::u16string &s, owned_memory &mem) {
  std::size_t n = s.size() > max_text_units ? max_text_units : s.size();
  mem.texts.emplace_back(new XCHAR[n + 1]);
  XCHAR *t = mem.texts.back().get();
  t[0] = XCHAR(n);
  std::memcpy(t + 1, s.data(), n * sizeof(XCHAR));
  return t;
}

// The record of v; its texts and cells live in mem. Texts are counted and not NUL-terminated, as
// Excel hands them, so that code reading past the count is caught by the sanitizers.
XLOPER12 build(const value &v, owned_memory &mem) {
  XLOPER12 x{};
  x.xltype = v.kind;
  switch (v.kind) {
    case value::number: x.val.num = v.num; break;
    case value::text: x.val.str = counted_copy(v.str, mem); break;
    case value::boolean: x.val.xbool = v.w; break;
    case value::error: x.val.err = v.w; break;
    case value::integer: x.val.w = v.w; break;
    case value::multi: {
      std::size_t n = v.cells.size();
      mem.arrays.emplace_back(new XLOPER12[n == 0 ? 1 : n]);
      XLOPER12 *cells = mem.arrays.back().get();
      for (std::size_t i = 0; i < n; ++i) cells[i] = build(v.cells[i], mem);
      x.val.array.lparray = cells;
      x.val.array.rows = v.rows;
      x.val.array.columns = v.columns;
      break;
    }
    case value::reference: {
      // The area list with as many areas as the reference has (the record declares one).
      std::size_t n = v.areas.size();
      std::size_t bytes = sizeof(XLMREF12) + (n > 1 ? n - 1 : 0) * sizeof(XLREF12);
      mem.bytes.emplace_back(new char[bytes]);
      XLMREF12 *list = reinterpret_cast<XLMREF12 *>(mem.bytes.back().get());
      list->count = std::uint16_t(n);
      for (std::size_t i = 0; i < n; ++i) list->reftbl[i] = v.areas[i];
      x.val.mref.lpmref = list;
      x.val.mref.idSheet = v.sheet;
      break;
    }
    default: break;
  }
  return x;
}

// Reads a record an add-in handed over; false, with the reason, when it is malformed.
bool read(const XLOPER12 &x, value &out, std::string &why, bool inside_array = false) {
  std::uint32_t type = x.xltype & ~std::uint32_t(xlbitXLFree | xlbitDLLFree);
  switch (type) {
    case xltypeNum: out = value::of(x.val.num); return true;
    case xltypeStr:
      if (x.val.str == nullptr) {
        why = "a string record without text";
        return false;
      }
      if (x.val.str[0] > max_text_units) {
        why = "a string longer than 32767 units";
        return false;
      }
      out = value::of_text(std::u16string(x.val.str + 1, x.val.str[0]));
      return true;
    case xltypeBool: out = value::of_bool(x.val.xbool != 0); return true;
    case xltypeErr: out = value::of_error(x.val.err); return true;
    case xltypeInt: out = value::of_int(x.val.w); return true;
    case xltypeMissing: out = value::omitted(); return true;
    case xltypeNil: out = value::empty(); return true;
    case xltypeMulti: {
      if (inside_array) {
        why = "an array inside an array";
        return false;
      }
      RW rows = x.val.array.rows;
      COL columns = x.val.array.columns;
      if (x.val.array.lparray == nullptr || rows < 1 || columns < 1 ||
          std::int64_t(rows) * columns > 1048576LL * 16384) {
        why = "an array without cells or with an impossible size";
        return false;
      }
      std::vector<value> cells(std::size_t(rows) * std::size_t(columns));
      for (std::size_t i = 0; i < cells.size(); ++i) {
        if (!read(x.val.array.lparray[i], cells[i], why, true)) return false;
      }
      out = value::range(rows, columns, std::move(cells));
      return true;
    }
    case xltypeRef: {
      const XLMREF12 *list = x.val.mref.lpmref;
      if (list == nullptr || list->count == 0) {
        why = "a reference without areas";
        return false;
      }
      out = value();
      out.kind = value::reference;
      out.sheet = x.val.mref.idSheet;
      for (int i = 0; i < list->count; ++i) out.areas.push_back(list->reftbl[i]);
      return true;
    }
    case xltypeSRef:
      // A reference on the active sheet: sheet id 0, resolved by the function that reads it.
      out = value();
      out.kind = value::reference;
      out.areas.push_back(x.val.sref.ref);
      return true;
    default:
      why = "a record of type " + std::to_string(x.xltype) + ", which the stand-in does not take";
      return false;
  }
}

// The key under which a handed-out value's memory is kept, or null for a value that owns none.
const void *memory_key(const XLOPER12 &x) {
  switch (x.xltype & ~std::uint32_t(xlbitXLFree | xlbitDLLFree)) {
    case xltypeStr: return x.val.str;
    case xltypeMulti: return x.val.array.lparray;
    case xltypeRef: return x.val.mref.lpmref;
    default: return nullptr;
  }
}

// A text as a number, the way Excel reads a number typed as text: decimal digits with an optional
// sign, point and exponent, surrounding blanks allowed.
bool parse_number(const std::u16string &s, double &out) {
  std::string a;
  for (char16_t c : s) {
    if (c > 0x7F) return false;
    a += char(c);
  }
  std::size_t b = a.find_first_not_of(' '), e = a.find_last_not_of(' ');
  if (b == std::string::npos) return false;
  a = a.substr(b, e - b + 1);
  if (a.find_first_not_of("0123456789+-.eE") != std::string::npos) return false;
  char *end = nullptr;
  out = std::strtod(a.c_str(), &end);
  return end == a.c_str() + a.size() && std::isfinite(out);
}

// A scalar as a number, as Excel converts one for a number argument or a coercion: numbers and
// ints as they are, TRUE 1 and FALSE 0, an empty cell or omitted argument 0, a text holding a
// number its number; an array by its top-left cell. False for an error or any other text.
bool to_number(const value &v, double &out) {
  switch (v.kind) {
    case value::number: out = v.num; return true;
    case value::integer:
    case value::boolean: out = v.w; return true;
    case value::nil:
    case value::missing: out = 0; return true;
    case value::text: return parse_number(v.str, out);
    case value::multi: return !v.cells.empty() && to_number(v.cells[0], out);
    default: return false;
  }
}

// A number as an int argument: the fraction cut off; false outside the 32-bit range or for NaN.
bool to_int(double x, std::int32_t &out) {
  if (!(x > -2147483649.0 && x < 2147483648.0)) return false;
  out = std::int32_t(std::trunc(x));
  return true;
}

}  // namespace

// ---- The callback ----------------------------------------------------------------------------

namespace {
excel *current_excel = nullptr;
}

namespace {
const char16_t *const standard_menus_en[] = {u"File", u"Edit",  u"View",   u"Insert", u"Format",
                                             u"Tools", u"Data", u"Window", u"Help"};
const char16_t *const standard_menus_ja[] = {u"ファイル", u"編集",   u"表示",       u"挿入",
                                             u"書式",     u"ツール", u"データ",     u"ウィンドウ",
                                             u"ヘルプ"};
}  // namespace

excel::excel() {
  if (current_excel != nullptr) std::abort();  // one stand-in Excel at a time
  current_excel = this;
  active_ = add_sheet(u"Sheet1");
  for (const char16_t *name : standard_menus_en) menu_bar_.push_back(menu{name, {}});
}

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
  std::size_t index = calls_.size();
  calls_.push_back(rec);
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

void excel::hand_out(const value &v, LPXLOPER12 result) {
  last_answer_ = v;
  if (result == nullptr) return;
  auto mem = std::make_unique<owned_memory>();
  *result = build(v, *mem);
  if (const void *key = memory_key(*result)) handed_out_[key] = std::move(mem);
}

bool excel::release_one(const XLOPER12 &x) {
  const void *key = memory_key(x);
  if (key == nullptr) return true;  // numbers and the like own nothing
  auto it = handed_out_.find(key);
  if (it == handed_out_.end()) {
    fault("a value released that the stand-in did not hand out or released already");
    return false;
  }
  handed_out_.erase(it);
  return true;
}

int excel::release(int count, LPXLOPER12 *args) {
  if (count < 1) return xlretInvCount;
  for (int i = 0; i < count; ++i) release_one(*args[i]);
  return xlretSuccess;
}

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

bool valid_type_text(const std::u16string &t) {
  if (t.empty() || std::u16string(u"UQBJ").find(t[0]) == std::u16string::npos) return false;
  if (t.size() - 1 > 8) return false;  // the stand-in calls functions of up to 8 arguments
  for (std::size_t i = 1; i < t.size(); ++i)
    if (std::u16string(u"BJCQU").find(t[i]) == std::u16string::npos) return false;
  return true;
}

}  // namespace

int excel::register_function(int count, const std::vector<value> &args, LPXLOPER12 result) {
  if (count < 4) return xlretInvCount;
  std::vector<std::u16string> texts;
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
  hand_out(had ? value::of_bool(true) : value::of_error(xlerrValue), result);
  return xlretSuccess;
}

int excel::coerce(int count, const std::vector<value> &args, LPXLOPER12 result) {
  if (count != 1 && count != 2) return xlretInvCount;
  double mask = 0;
  if (count == 2 && !to_number(args[1], mask)) return xlretFailed;
  const double number_or_multi = xltypeNum | xltypeMulti;
  if (count == 1 || (mask != xltypeInt && mask != xltypeNum && mask != number_or_multi)) {
    fault("coercion to type mask " + number_text(mask) + " is not implemented by the stand-in");
    return xlretFailed;
  }
  // A reference stands for the values of its first area's cells.
  value source = args[0];
  if (source.kind == value::reference) {
    if (source.areas.size() != 1 || !area_values(args[0], source)) return xlretFailed;
    if (source.rows == 1 && source.columns == 1 && mask != number_or_multi) source = source.cells[0];
  }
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
  if (!to_number(source, x) || source.kind == value::missing) return xlretFailed;
  if (mask == xltypeNum) {
    hand_out(value::of(x), result);
    return xlretSuccess;
  }
  std::int32_t i;
  if (!to_int(x, i)) return xlretFailed;
  hand_out(value::of_int(i), result);
  return xlretSuccess;
}

// ---- Formulas --------------------------------------------------------------------------------

namespace {

constexpr int max_formula_arguments = 8;

// One argument as the function receives it: a double, or a machine word (an int, widened with
// its sign, or a pointer). Both calling conventions the add-ins are built for pass an int in a
// word-sized slot or register, so a word carries it unchanged.
struct slot {
  bool is_double;
  double d;
  std::uintptr_t w;
};

template <typename R, typename... A>
R invoke(void *proc, const slot *s, int n, A... a) {
  constexpr int k = int(sizeof...(A));
  if constexpr (k < max_formula_arguments) {
    if (k < n) {
      if (s[k].is_double) return invoke<R, A..., double>(proc, s, n, a..., s[k].d);
      return invoke<R, A..., std::uintptr_t>(proc, s, n, a..., s[k].w);
    }
  }
  using function = R(TV_STDCALL *)(A...);
  return reinterpret_cast<function>(proc)(a...);
}

std::string byte_text(const value &v) {
  switch (v.kind) {
    case value::number: return number_text(v.num);
    case value::integer: return std::to_string(v.w);
    case value::boolean: return v.w ? "TRUE" : "FALSE";
    case value::text: {
      // Excel hands a byte-string argument in the system's code page; the stand-in's code page
      // is Latin-1, and a unit beyond it becomes '?'.
      std::string s;
      for (char16_t c : v.str) s += c < 0x100 ? char(c) : '?';
      return s;
    }
    default: return std::string();  // empty cell, omitted argument
  }
}

}  // namespace

value excel::call(const std::u16string &name, const std::vector<value> &args) {
  const registration *r = registered(name);
  if (r == nullptr || !has_name(name)) return value::of_error(xlerrName);
  const std::u16string &type = r->type_text();
  std::size_t arity = type.size() - 1;
  if (args.size() > arity) return value::of_error(xlerrValue);

  owned_memory mem;
  std::vector<XLOPER12> records(arity);
  slot slots[max_formula_arguments] = {};
  for (std::size_t i = 0; i < arity; ++i) {
    value a = i < args.size() ? args[i] : value::omitted();
    char16_t letter = type[i + 1];
    slot &s = slots[i];
    if (letter == u'Q' || letter == u'U') {
      records[i] = build(a, mem);  // a range arrives as its values
      s.w = reinterpret_cast<std::uintptr_t>(&records[i]);
      continue;
    }
    if (a.kind == value::error) return a;  // an error argument is the formula's result
    if (a.kind == value::multi) return value::of_error(xlerrValue);
    if (letter == u'C') {
      std::string t = byte_text(a);
      mem.bytes.emplace_back(new char[t.size() + 1]);
      std::memcpy(mem.bytes.back().get(), t.c_str(), t.size() + 1);
      s.w = reinterpret_cast<std::uintptr_t>(mem.bytes.back().get());
      continue;
    }
    double x;
    if (!to_number(a, x)) return value::of_error(xlerrValue);
    if (letter == u'B') {
      s.is_double = true;
      s.d = x;
    } else {
      std::int32_t j;
      if (!to_int(x, j)) return value::of_error(xlerrValue);
      s.w = std::uintptr_t(std::intptr_t(j));
    }
  }

  addin *previous = calling_;
  calling_ = r->owner;
  value out;
  int n = int(arity);
  switch (type[0]) {
    case u'B': {
      double x = invoke<double>(r->procedure, slots, n);
      out = std::isfinite(x) ? value::of(x) : value::of_error(xlerrNum);
      break;
    }
    case u'J': out = value::of(invoke<std::int32_t>(r->procedure, slots, n)); break;
    default: {
      XLOPER12 *p = invoke<XLOPER12 *>(r->procedure, slots, n);
      if (p == nullptr) {
        out = value::of_error(xlerrNum);  // no value: Excel shows #NUM!
        break;
      }
      std::string why;
      if (!read(*p, out, why)) {
        fault(to_utf8(name) + " returned " + why);
        out = value::of_error(xlerrValue);
      }
      if (out.kind == value::integer) out = value::of(out.w);  // a cell shows an int as a number
      if (out.kind == value::missing || out.kind == value::nil) out = value::of(0);
      // Excel copies the result, then releases it as its flags say.
      if (p->xltype & xlbitDLLFree) {
        auto free12 = reinterpret_cast<void(TV_STDCALL *)(LPXLOPER12)>(
            r->owner->symbol("xlAutoFree12"));
        if (free12 == nullptr)
          fault(to_utf8(name) + " returned a value for xlAutoFree12, which the add-in lacks");
        else
          free12(p);
      } else if (p->xltype & xlbitXLFree) {
        release_one(*p);
      }
    }
  }
  calling_ = previous;
  return out;
}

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
  return LoadLibraryExA(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
#else
  return dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
#endif
}

}  // namespace

addin::addin(excel &xl, std::string path) : xl_(&xl), path_(std::move(path)) {
  lib_ = open_by_path(path_);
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
  owned_memory mem;
  XLOPER12 a = build(action, mem);
  addin *previous = xl_->calling_;
  xl_->calling_ = this;
  LPXLOPER12 p = info(&a);
  xl_->calling_ = previous;
  if (p == nullptr) return value();
  value out;
  std::string why;
  if (!read(*p, out, why)) {
    xl_->fault("xlAddInManagerInfo12 answered " + why);
    return value();
  }
  return out;
}

}  // namespace tv::excel

extern "C" TV_EXPORT int TV_STDCALL MdCallBack12(int xlfn, int coper, LPXLOPER12 *rgpxloper12,
                                                 LPXLOPER12 xloper12Res) {
  if (tv::excel::current_excel == nullptr) return xlretFailed;
  return tv::excel::current_excel->dispatch(xlfn, coper, rgpxloper12, xloper12Res);
}

// ---- Commands --------------------------------------------------------------------------------

namespace tv::excel {

int excel::run_registered(const registration *r) {
  if (r == nullptr || !r->is_command()) return -1;
  addin *previous = calling_;
  calling_ = r->owner;
  int rc = reinterpret_cast<int(TV_STDCALL *)()>(r->procedure)();
  calling_ = previous;
  return rc;
}

int excel::run_command(const std::u16string &name) {
  if (!has_name(name)) return -1;
  return run_registered(registered(name));
}

int excel::press_shortcut(char16_t letter) {
  for (const auto &r : registrations_) {
    if (r->is_command() && r->shortcut() == std::u16string(1, letter))
      return run_registered(r.get());
  }
  return -1;
}

// ---- The workbook ----------------------------------------------------------------------------

namespace {

constexpr int sheet_rows = 1048576;
constexpr int sheet_columns = 16384;
// The most cells the stand-in copies for one answer or writes in one call.
constexpr std::int64_t max_cells_at_once = 1 << 20;

char16_t upper(char16_t c) { return c >= u'a' && c <= u'z' ? char16_t(c - u'a' + u'A') : c; }

bool same_name(const std::u16string &a, const std::u16string &b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (upper(a[i]) != upper(b[i])) return false;
  return true;
}

// A menu name as Excel compares it: without its '&' marks, regardless of case.
std::u16string menu_key(const std::u16string &s) {
  std::u16string out;
  for (char16_t c : s)
    if (c != u'&') out += upper(c);
  return out;
}

// Reads "[$]letters[$]digits", "[$]letters" (a whole column: row -1) at s[i]; advances i.
bool parse_cell(const std::u16string &s, std::size_t &i, int &row, int &column) {
  if (i < s.size() && s[i] == u'$') ++i;
  std::int64_t col = 0;
  int letters = 0;
  while (i < s.size() && upper(s[i]) >= u'A' && upper(s[i]) <= u'Z' && letters < 4) {
    col = col * 26 + (upper(s[i]) - u'A' + 1);
    ++i;
    ++letters;
  }
  if (letters == 0 || letters > 3 || col > sheet_columns) return false;
  column = int(col - 1);
  std::size_t mark = i;
  if (i < s.size() && s[i] == u'$') ++i;
  std::int64_t r = 0;
  int digits = 0;
  while (i < s.size() && s[i] >= u'0' && s[i] <= u'9' && digits < 8) {
    r = r * 10 + (s[i] - u'0');
    ++i;
    ++digits;
  }
  if (digits == 0) {
    if (i != mark) return false;  // "A$" is no column
    row = -1;
    return true;
  }
  if (r < 1 || r > sheet_rows) return false;
  row = int(r - 1);
  return true;
}

}  // namespace

IDSHEET excel::add_sheet(const std::u16string &name) {
  IDSHEET id = next_sheet_id_++;
  sheets_.push_back(sheet_data{id, name, {}});
  return id;
}

IDSHEET excel::sheet_id(const std::u16string &name) const {
  for (const sheet_data &s : sheets_)
    if (same_name(s.name, name)) return s.id;
  return 0;
}

excel::sheet_data *excel::find_sheet(IDSHEET id) {
  if (id == 0) id = active_;
  for (sheet_data &s : sheets_)
    if (s.id == id) return &s;
  return nullptr;
}

const excel::sheet_data *excel::find_sheet(IDSHEET id) const {
  return const_cast<excel *>(this)->find_sheet(id);
}

bool excel::parse_reference(const std::u16string &text, value &out) const {
  value ref;
  ref.kind = value::reference;
  ref.sheet = 0;
  std::size_t i = 0;
  while (true) {
    // An optional sheet name: 'quoted, with '' for a quote' or plain, ended by '!'.
    IDSHEET sheet = active_;
    std::size_t bang = text.find(u'!', i);
    std::size_t comma = text.find(u',', i);
    if (bang != std::u16string::npos && (comma == std::u16string::npos || bang < comma)) {
      std::u16string name;
      if (text[i] == u'\'') {
        std::size_t k = i + 1;
        for (; k < text.size(); ++k) {
          if (text[k] == u'\'') {
            if (k + 1 < text.size() && text[k + 1] == u'\'') {
              name += u'\'';
              ++k;
              continue;
            }
            break;
          }
          name += text[k];
        }
        if (k + 1 >= text.size() || text[k + 1] != u'!') return false;
        i = k + 2;
      } else {
        name = text.substr(i, bang - i);
        i = bang + 1;
      }
      sheet = sheet_id(name);
      if (name.empty() || sheet == 0) return false;
    }
    if (ref.sheet != 0 && ref.sheet != sheet) return false;  // every area on one sheet
    ref.sheet = sheet;

    int r1, c1, r2, c2;
    if (!parse_cell(text, i, r1, c1)) return false;
    r2 = r1;
    c2 = c1;
    bool range = i < text.size() && text[i] == u':';
    if (range) {
      ++i;
      if (!parse_cell(text, i, r2, c2)) return false;
    }
    if ((r1 < 0) != (r2 < 0)) return false;  // a column with a cell
    XLREF12 a;
    if (r1 < 0) {
      // A whole column, or several: "B:B", "A:C". A lone "B" is a name, not a column.
      if (!range) return false;
      a = XLREF12{0, sheet_rows - 1, std::min(c1, c2), std::max(c1, c2)};
    } else {
      a = XLREF12{std::min(r1, r2), std::max(r1, r2), std::min(c1, c2), std::max(c1, c2)};
    }
    ref.areas.push_back(a);
    if (i == text.size()) break;
    if (text[i] != u',') return false;
    ++i;
  }
  out = ref;
  return true;
}

namespace {
void parse_or_abort(const excel &xl, const std::u16string &a1, value &ref) {
  if (!xl.parse_reference(a1, ref)) {
    std::fprintf(stderr, "stand-in Excel: \"%s\" is no reference\n", to_utf8(a1).c_str());
    std::abort();
  }
}
}  // namespace

void excel::put(const std::u16string &a1, const value &v) {
  value ref;
  parse_or_abort(*this, a1, ref);
  sheet_data *s = find_sheet(ref.sheet);
  cell_data &c = s->cells[{ref.areas[0].rwFirst, ref.areas[0].colFirst}];
  c.shown = v.kind == value::integer ? value::of(v.w) : v;
  c.f = nullptr;
}

void excel::put_formula(const std::u16string &a1, formula f) {
  value ref;
  parse_or_abort(*this, a1, ref);
  sheet_data *s = find_sheet(ref.sheet);
  int row = ref.areas[0].rwFirst, column = ref.areas[0].colFirst;
  s->cells[{row, column}] = cell_data{value(), std::move(f)};
  formula_order_.push_back(formula_entry{s->id, row, column});
}

value excel::cell(IDSHEET sheet, int row, int column) const {
  const sheet_data *s = find_sheet(sheet);
  if (s == nullptr) return value::of_error(xlerrRef);
  auto it = s->cells.find({row, column});
  return it == s->cells.end() ? value() : it->second.shown;
}

value excel::cell(const std::u16string &a1) const {
  value ref;
  parse_or_abort(*this, a1, ref);
  return cell(ref.sheet, ref.areas[0].rwFirst, ref.areas[0].colFirst);
}

bool excel::area_values(const value &ref, value &out) const {
  const XLREF12 &a = ref.areas[0];
  const sheet_data *s = find_sheet(ref.sheet);
  if (s == nullptr || a.rwFirst < 0 || a.colFirst < 0 || a.rwLast < a.rwFirst ||
      a.colLast < a.colFirst || a.rwLast >= sheet_rows || a.colLast >= sheet_columns)
    return false;
  int rows = a.rwLast - a.rwFirst + 1, columns = a.colLast - a.colFirst + 1;
  if (std::int64_t(rows) * columns > max_cells_at_once) {
    const_cast<excel *>(this)->fault("an area of more than 2^20 cells asked for");
    return false;
  }
  std::vector<value> cells;
  for (int i = 0; i < rows; ++i)
    for (int j = 0; j < columns; ++j) cells.push_back(cell(s->id, a.rwFirst + i, a.colFirst + j));
  out = value::range(rows, columns, std::move(cells));
  return true;
}

int excel::text_ref(int count, const std::vector<value> &args, LPXLOPER12 result) {
  if (count != 1 && count != 2) return xlretInvCount;
  if (count == 2 && args[1].kind == value::boolean && args[1].w == 0) {
    fault("TEXTREF of R1C1 texts is not implemented by the stand-in");
    return xlretFailed;
  }
  value ref;
  if (args[0].kind != value::text) {
    hand_out(value::of_error(xlerrValue), result);
  } else if (!parse_reference(args[0].str, ref)) {
    hand_out(value::of_error(xlerrRef), result);
  } else {
    hand_out(ref, result);
  }
  return xlretSuccess;
}

int excel::sheet_id_of_active(int count, LPXLOPER12 result) {
  if (count != 0) {
    fault("the id of a named sheet is not implemented by the stand-in");
    return xlretFailed;
  }
  // The answer is a reference that carries only the sheet's id.
  value v;
  v.kind = value::reference;
  v.sheet = active_;
  hand_out(v, result);
  return xlretSuccess;
}

int excel::get_cell(int count, const std::vector<value> &args, LPXLOPER12 result) {
  if (count != 2) return xlretInvCount;
  double type;
  if (!to_number(args[0], type) || type != 5) {
    fault("GET.CELL of information type " + describe(args[0]) + " is not implemented");
    return xlretFailed;
  }
  if (args[1].kind != value::reference) {
    hand_out(value::of_error(xlerrValue), result);
    return xlretSuccess;
  }
  const XLREF12 &a = args[1].areas[0];
  hand_out(cell(args[1].sheet, a.rwFirst, a.colFirst), result);
  return xlretSuccess;
}

int excel::set_cells(int count, const std::vector<value> &args, LPXLOPER12 result) {
  if (count != 1 && count != 2) return xlretInvCount;
  const value &ref = args[0];
  if (ref.kind != value::reference || ref.areas.size() != 1) return xlretFailed;
  const XLREF12 &a = ref.areas[0];
  sheet_data *s = find_sheet(ref.sheet);
  if (s != nullptr &&
      std::find(protected_.begin(), protected_.end(), s->id) != protected_.end())
    return xlretFailed;
  if (s == nullptr || a.rwFirst < 0 || a.colFirst < 0 || a.rwLast < a.rwFirst ||
      a.colLast < a.colFirst || a.rwLast >= sheet_rows || a.colLast >= sheet_columns)
    return xlretFailed;
  int rows = a.rwLast - a.rwFirst + 1, columns = a.colLast - a.colFirst + 1;
  if (std::int64_t(rows) * columns > max_cells_at_once) {
    fault("more than 2^20 cells set at once");
    return xlretFailed;
  }
  for (int i = 0; i < rows; ++i) {
    for (int j = 0; j < columns; ++j) {
      // No value clears the cells; one value fills them all; an array fills its part, and the
      // cells beyond it show #N/A.
      value v;
      if (count == 2) {
        const value &src = args[1];
        if (src.kind != value::multi)
          v = src;
        else if (i < src.rows && j < src.columns)
          v = src.cells[std::size_t(i) * std::size_t(src.columns) + std::size_t(j)];
        else
          v = value::of_error(xlerrNA);
      }
      if (v.kind == value::integer) v = value::of(v.w);
      if (v.kind == value::missing) v = value();
      if (v.kind == value::reference) v = value::of_error(xlerrValue);
      int row = a.rwFirst + i, column = a.colFirst + j;
      if (v.kind == value::nil)
        s->cells.erase({row, column});
      else
        s->cells[{row, column}] = cell_data{v, nullptr};
      writes_.push_back(cell_write{s->id, row, column, v});
    }
  }
  hand_out(value::of_bool(true), result);
  return xlretSuccess;
}

int excel::calculate_document(int count, LPXLOPER12 result) {
  if (count != 0) return xlretInvCount;
  ++recalculations_;
  for (const formula_entry &e : formula_order_) {
    if (e.sheet != active_) continue;
    sheet_data *s = find_sheet(e.sheet);
    auto it = s->cells.find({e.row, e.column});
    if (it == s->cells.end() || !it->second.f) continue;  // overwritten by a constant since
    value v = it->second.f(*this);
    s->cells[{e.row, e.column}].shown = v;
  }
  hand_out(value::of_bool(true), result);
  return xlretSuccess;
}

int excel::alert(int count, const std::vector<value> &args, LPXLOPER12 result) {
  if (count != 1 && count != 2) return xlretInvCount;
  double type = 2;
  if (count == 2 && !to_number(args[1], type)) type = -1;
  // Excel shows at most 255 characters in an alert and refuses a longer text.
  if (args[0].kind != value::text || args[0].str.size() > 255 || type < 1 || type > 3) {
    hand_out(value::of_error(xlerrValue), result);
    return xlretSuccess;
  }
  alerts_.push_back(alert_record{args[0].str, int(type)});
  hand_out(value::of_bool(true), result);  // the user presses OK
  return xlretSuccess;
}

int excel::find_menu(const std::u16string &name) const {
  for (std::size_t i = 0; i < menu_bar_.size(); ++i)
    if (menu_key(menu_bar_[i].name) == menu_key(name)) return int(i);
  return -1;
}

namespace {
bool is_worksheet_bar(const value &v) {
  double bar;
  return v.kind != value::text && to_number(v, bar) && bar == 10;
}
}  // namespace

int excel::get_bar(int count, const std::vector<value> &args, LPXLOPER12 result) {
  if (count != 3) {
    fault("GET.BAR is implemented with its three arguments only");
    return xlretFailed;
  }
  double command;
  if (!is_worksheet_bar(args[0]) || args[1].kind != value::text || !to_number(args[2], command) ||
      command != 0) {
    fault("GET.BAR is implemented for a menu of the worksheet menu bar only");
    return xlretFailed;
  }
  int k = find_menu(args[1].str);
  hand_out(k < 0 ? value::of_error(xlerrNA) : value::of(k + 1), result);
  return xlretSuccess;
}

int excel::add_menu(int count, const std::vector<value> &args, LPXLOPER12 result) {
  if (count != 2 && count != 3) return xlretInvCount;
  const value &table = args[1];
  if (!is_worksheet_bar(args[0]) || table.kind != value::multi || table.columns < 2 ||
      table.cells[0].kind != value::text || table.cells[0].str.empty()) {
    hand_out(value::of_error(xlerrValue), result);
    return xlretSuccess;
  }
  // Before the menu named (or at the position given); at the end when no position is given.
  std::size_t at = menu_bar_.size();
  if (count == 3 && args[2].kind != value::missing) {
    double position;
    int k = -1;
    if (args[2].kind == value::text)
      k = find_menu(args[2].str);
    else if (to_number(args[2], position) && position >= 1 && position <= double(menu_bar_.size()))
      k = int(position) - 1;
    if (k < 0) {
      hand_out(value::of_error(xlerrValue), result);
      return xlretSuccess;
    }
    at = std::size_t(k);
  }
  menu m{table.cells[0].str, {}};
  for (int i = 0; i < table.rows; ++i) {
    auto first = table.cells.begin() + std::ptrdiff_t(i) * table.columns;
    m.rows.emplace_back(first, first + table.columns);
  }
  menu_bar_.insert(menu_bar_.begin() + std::ptrdiff_t(at), std::move(m));
  hand_out(value::of(double(at + 1)), result);
  return xlretSuccess;
}

int excel::delete_menu(int count, const std::vector<value> &args, LPXLOPER12 result) {
  if (count != 2) return xlretInvCount;
  int k = args[1].kind == value::text && is_worksheet_bar(args[0]) ? find_menu(args[1].str) : -1;
  if (k < 0) {
    hand_out(value::of_error(xlerrValue), result);
    return xlretSuccess;
  }
  menu_bar_.erase(menu_bar_.begin() + k);
  hand_out(value::of_bool(true), result);
  return xlretSuccess;
}

}  // namespace tv::excel

// ---- Dialogs ---------------------------------------------------------------------------------

namespace tv::excel {

namespace {

constexpr int dialog_columns = 7;
constexpr int column_result = 6;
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

int item_code_of(const value &definition, int row) {
  double code = 0;
  dialog_number(dialog_cell(definition, row, 0), code);
  return int(code) % 100;
}

}  // namespace

void excel::script_dialog(std::vector<dialog_step> steps) {
  for (dialog_step &s : steps) dialog_script_.push_back(std::move(s));
}

void excel::protect(IDSHEET sheet, bool on) {
  protected_.erase(std::remove(protected_.begin(), protected_.end(), sheet), protected_.end());
  if (on) protected_.push_back(sheet);
}

bool excel::valid_dialog(const value &definition, std::string &why) const {
  if (definition.kind != value::multi || definition.columns != dialog_columns ||
      definition.rows < 2) {
    why = "a definition that is not a table of seven columns and at least two rows";
    return false;
  }
  for (int k = 0; k < definition.rows; ++k) {
    for (int j = 1; j <= 4; ++j) {
      double x;
      if (!dialog_number(dialog_cell(definition, k, j), x)) {
        why = "row " + std::to_string(k) + ", column " + std::to_string(j) + " is no number";
        return false;
      }
    }
    if (k == 0) continue;
    double code;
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
      case item_list: {
        const value &list = names_.at(dialog_cell(definition, item, 5).str);
        ok = to_number(typed, x) && x == std::trunc(x) && x >= 1 && x <= double(list.rows);
        if (ok) shown = value::of(x);
        break;
      }
      default: ok = false;
    }
    if (!ok) {
      fault("DIALOG.BOX: item " + std::to_string(item) + " (code " + std::to_string(code) +
            ") does not take " + describe(typed));
      return false;
    }
    answer.cells[std::size_t(item) * dialog_columns + column_result] = shown;
  }
  if (step.press == dialog_step::esc) {
    answer = value::of_bool(false);
    return true;
  }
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
  dialog_step step = std::move(dialog_script_.front());
  dialog_script_.erase(dialog_script_.begin());
  if (step.press == dialog_step::cannot_show) {
    hand_out(value::of_error(xlerrValue), result);
    return xlretSuccess;
  }
  value answer;
  if (!answer_dialog(definition, step, answer)) answer = value::of_bool(false);
  hand_out(answer, result);
  return xlretSuccess;
}

}  // namespace tv::excel
