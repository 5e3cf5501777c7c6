// The stand-in Excel's workbook: formulas that call the add-ins' functions, commands, sheets and
// cells, references from text, and the menu bar.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "excel_internal.h"

namespace tv::excel {

// ---- Formulas --------------------------------------------------------------------------------

namespace {

// The most arguments call can pass: invoke unrolls its parameter list up to this length, and call
// keeps one slot per argument in an array of this size.
constexpr int max_formula_arguments = 8;

// One argument as the function receives it: a double, or a machine word (an int, widened with
// its sign, or a pointer). Both calling conventions the add-ins are built for pass an int in a
// word-sized slot or register, so a word carries it unchanged.
struct slot {
  // True when the argument's type letter is B and d carries it; otherwise w is passed. The slots
  // in call start zeroed, so an unset slot is a word of 0.
  bool is_double;
  double d;
  std::uintptr_t w;
};

// Calls proc with the first n slots by building its parameter list one slot at a time. Each step
// appends slot k as a double or a word to A, so the last step's signature matches the argument
// kinds in order. With n 2 and slots {double 1.5, word 7}: invoke<R> calls invoke<R, double>,
// which calls invoke<R, double, uintptr_t>, which casts proc to R(double, uintptr_t) and calls it
// with 1.5 and 7. Every mix of kinds up to eight parameters is instantiated: 511 functions for
// each R.
template <typename R, typename... A>
R invoke(void *proc, const slot *s, int n, A... a) {
  constexpr int k = int(sizeof...(A));
  // if constexpr ends the template recursion at compile time once eight parameters are built; the
  // runtime test k < n decides how far a given call goes.
  if constexpr (k < max_formula_arguments) {
    if (k < n) {
      if (s[k].is_double) return invoke<R, A..., double>(proc, s, n, a..., s[k].d);
      return invoke<R, A..., std::uintptr_t>(proc, s, n, a..., s[k].w);
    }
  }
  using function = R(TV_STDCALL *)(A...);
  // Reached once all n slots are in a, or at eight parameters.
  return reinterpret_cast<function>(proc)(a...);
}

// The text a C argument receives. Numbers use number_text, ints are written in decimal and
// booleans as TRUE or FALSE.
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
    // call returns before this for errors and arrays; a reference argument also lands here and
    // gives an empty text.
    default: return std::string();  // empty cell, omitted argument
  }
}

}  // namespace

// Runs a registered function as a formula would. It looks up the registration, converts each
// argument by its letter in the type text, calls the procedure and converts the result. Arguments
// not given are passed as omitted. An unknown or undefined name gives #NAME?, and more arguments
// than letters gives #VALUE!.
value excel::call(const std::u16string &name, const std::vector<value> &args) {
  const registration *r = registered(name);
  if (r == nullptr || !has_name(name)) return value::of_error(xlerrName);
  const std::u16string &type = r->type_text();
  // The first letter is the result's and each further letter is one argument's, so "BBJ" takes a
  // double and an int.
  std::size_t arity = type.size() - 1;
  if (args.size() > arity) return value::of_error(xlerrValue);

  owned_memory mem;
  // Sized once before any address is taken: the slots hold pointers into records, and mem keeps
  // texts, cells and byte strings alive until call returns.
  std::vector<XLOPER12> records(arity);
  slot slots[max_formula_arguments] = {};
  for (std::size_t i = 0; i < arity; ++i) {
    value a = i < args.size() ? args[i] : value::omitted();
    char16_t letter = type[i + 1];
    slot &s = slots[i];
    // Q and U take a record pointer, so errors and arrays reach the function as records instead of
    // ending the formula.
    if (letter == u'Q' || letter == u'U') {
      records[i] = build(a, mem);  // a range arrives as its values
      s.w = reinterpret_cast<std::uintptr_t>(&records[i]);
      continue;
    }
    if (a.kind == value::error) return a;  // an error argument is the formula's result
    if (a.kind == value::multi) return value::of_error(xlerrValue);
    if (letter == u'C') {
      std::string t = byte_text(a);
      // The copy includes the terminating NUL, so the add-in gets a C string that lives in mem
      // until call returns.
      mem.bytes.emplace_back(new char[t.size() + 1]);
      std::memcpy(mem.bytes.back().get(), t.c_str(), t.size() + 1);
      s.w = reinterpret_cast<std::uintptr_t>(mem.bytes.back().get());
      continue;
    }
    double x;
    if (!to_number(a, x)) return value::of_error(xlerrValue);
    // B takes a double. Every other letter takes an int, with the fraction cut off (3.9 gives 3,
    // -3.9 gives -3); outside the 32-bit range gives #VALUE!.
    if (letter == u'B') {
      s.is_double = true;
      s.d = x;
    } else {
      std::int32_t j;
      if (!to_int(x, j)) return value::of_error(xlerrValue);
      // Widened through intptr_t so that -1 becomes an all-ones word, as the slot comment
      // requires.
      s.w = std::uintptr_t(std::intptr_t(j));
    }
  }

  // Saved and restored so that a function called from inside another add-in's call leaves the
  // outer owner in place afterwards; callbacks during this call see r->owner.
  addin *previous = calling_;
  calling_ = r->owner;
  value out;
  int n = int(arity);
  // B results that are not finite become #NUM!, and J results become numbers. Any other letter is
  // read as a record pointer.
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
      // A malformed record is reported through fault and shown as #VALUE!; the release flags below
      // are still honoured.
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
// ---- Commands --------------------------------------------------------------------------------
int excel::run_registered(const registration *r) {
  // -1 for no registration or one that is not a command; otherwise the command's own return code.
  // calling_ is kept as in call.
  if (r == nullptr || !r->is_command()) return -1;
  addin *previous = calling_;
  calling_ = r->owner;
  int rc = reinterpret_cast<int(TV_STDCALL *)()>(r->procedure)();
  calling_ = previous;
  return rc;
}

// registered may still give null here; run_registered turns that into -1.
int excel::run_command(const std::u16string &name) {
  if (!has_name(name)) return -1;
  return run_registered(registered(name));
}

// The first command, in registration order, whose shortcut text is exactly this one letter; the
// comparison keeps case, so 'a' and 'A' differ. -1 when none matches.
int excel::press_shortcut(char16_t letter) {
  for (const auto &r : registrations_) {
    if (r->is_command() && r->shortcut() == std::u16string(1, letter))
      return run_registered(r.get());
  }
  return -1;
}
// ---- The workbook ----------------------------------------------------------------------------

namespace {

// Counts; XLREF12 indices are 0-based, so the last row index is 1048575 and the last column index
// 16383.
constexpr int sheet_rows = 1048576;
constexpr int sheet_columns = 16384;
// The most cells the stand-in copies for one answer or writes in one call.
constexpr std::int64_t max_cells_at_once = 1 << 20;

// ASCII letters only; every other unit is left as it is, so name and menu comparisons fold case
// for a-z alone.
char16_t upper(char16_t c) { return c >= u'a' && c <= u'z' ? char16_t(c - u'a' + u'A') : c; }

bool same_name(const std::u16string &a, const std::u16string &b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (upper(a[i]) != upper(b[i])) return false;
  return true;
}

// A menu name as Excel compares it: without its '&' marks, regardless of case.
std::u16string menu_key(const std::u16string &s) {
  // "&File" and "file" both give "FILE".
  std::u16string out;
  for (char16_t c : s)
    if (c != u'&') out += upper(c);
  return out;
}

// Reads "[$]letters[$]digits", "[$]letters" (a whole column: row -1) at s[i]; advances i.
bool parse_cell(const std::u16string &s, std::size_t &i, int &row, int &column) {
  // "$B$7" gives column 1 and row 6; "XFD" is column index 16383 (24*676 + 6*26 + 4 = 16384), and
  // "XFE" fails.
  if (i < s.size() && s[i] == u'$') ++i;
  std::int64_t col = 0;
  int letters = 0;
  // Reads at most four letters, so "ABCD1" fails at the check below instead of stopping after
  // "ABC".
  while (i < s.size() && upper(s[i]) >= u'A' && upper(s[i]) <= u'Z' && letters < 4) {
    col = col * 26 + (upper(s[i]) - u'A' + 1);
    ++i;
    ++letters;
  }
  if (letters == 0 || letters > 3 || col > sheet_columns) return false;
  column = int(col - 1);
  // The position after the letters and before any '$'. If a '$' was taken and no digits follow, i
  // has moved past mark and the text is rejected.
  std::size_t mark = i;
  if (i < s.size() && s[i] == u'$') ++i;
  std::int64_t r = 0;
  int digits = 0;
  // At most eight digits are read; a ninth is left in the text, and the caller rejects it as a
  // trailing character.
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
  // Ids come from next_sheet_id_ in turn. Names are not checked for duplicates; sheet_id finds the
  // first sheet added under a name.
  IDSHEET id = next_sheet_id_++;
  sheets_.push_back(sheet_data{id, name, {}});
  return id;
}

// Case-insensitive for ASCII letters; 0 when no sheet has the name.
IDSHEET excel::sheet_id(const std::u16string &name) const {
  for (const sheet_data &s : sheets_)
    if (same_name(s.name, name)) return s.id;
  return 0;
}

excel::sheet_data *excel::find_sheet(IDSHEET id) {
  // Id 0 stands for the active sheet, as in an SRef record that read turns into sheet 0; nullptr
  // when no sheet has the id.
  if (id == 0) id = active_;
  for (sheet_data &s : sheets_)
    if (s.id == id) return &s;
  return nullptr;
}

const excel::sheet_data *excel::find_sheet(IDSHEET id) const {
  return const_cast<excel *>(this)->find_sheet(id);
}

// Reads A1-style text: one or more areas separated by commas, each with an optional sheet name.
// "Data!A1:B2,C3" gives two areas on Data when Data is active. On failure, out is left unchanged.
bool excel::parse_reference(const std::u16string &text, value &out) const {
  value ref;
  ref.kind = value::reference;
  ref.sheet = 0;
  std::size_t i = 0;
  while (true) {
    // An optional sheet name: 'quoted, with '' for a quote' or plain, ended by '!'.
    IDSHEET sheet = active_;
    // A '!' ends a sheet name only if it comes before the next comma, so in "A1,Other!B2" the
    // first area has no sheet name.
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
        // k is at the closing quote, which must be followed by '!'. "'It''s'!A1" gives the name
        // "It's", and i then points at A.
        if (k + 1 >= text.size() || text[k + 1] != u'!') return false;
        i = k + 2;
      } else {
        name = text.substr(i, bang - i);
        i = bang + 1;
      }
      sheet = sheet_id(name);
      if (name.empty() || sheet == 0) return false;
    }
    // Areas without a name take the active sheet, so "Other!A1,B2" fails unless Other is active.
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
    // parse_cell gives row -1 for a bare column, so "A1:B" is rejected here.
    if ((r1 < 0) != (r2 < 0)) return false;  // a column with a cell
    XLREF12 a;
    if (r1 < 0) {
      // A whole column, or several: "B:B", "A:C". A lone "B" is a name, not a column.
      if (!range) return false;
      // "A:C" gives rows 0 to 1048575 and columns 0 to 2. Ends are put in order, so "B3:A1" gives
      // rows 0 to 2 and columns 0 to 1.
      a = XLREF12{0, sheet_rows - 1, std::min(c1, c2), std::max(c1, c2)};
    } else {
      a = XLREF12{std::min(r1, r2), std::max(r1, r2), std::min(c1, c2), std::max(c1, c2)};
    }
    ref.areas.push_back(a);
    if (i == text.size()) break;
    // Anything other than the end or a comma after an area rejects the text, including spaces.
    if (text[i] != u',') return false;
    ++i;
  }
  out = ref;
  return true;
}

namespace {
// For put, put_formula and cell, text that is no reference ends the program with a message on
// stderr instead of returning.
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
  // Only the first cell of the first area is written. An int is stored as a number, as a cell
  // shows it, and the formula is cleared so that calculate_document skips the cell.
  cell_data &c = s->cells[{ref.areas[0].rwFirst, ref.areas[0].colFirst}];
  c.shown = v.kind == value::integer ? value::of(v.w) : v;
  c.f = nullptr;
}

void excel::put_formula(const std::u16string &a1, formula f) {
  value ref;
  parse_or_abort(*this, a1, ref);
  sheet_data *s = find_sheet(ref.sheet);
  int row = ref.areas[0].rwFirst, column = ref.areas[0].colFirst;
  // The cell shows nothing until the next calculate_document runs its formula.
  s->cells[{row, column}] = cell_data{value(), std::move(f)};
  // A formula entered again in a cell (over a formula, or over the constant that ended one) runs
  // once a recalculation, in the place of its latest entry.
  formula_order_.erase(std::remove_if(formula_order_.begin(), formula_order_.end(),
                                      [&](const formula_entry &e) {
                                        return e.sheet == s->id && e.row == row &&
                                               e.column == column;
                                      }),
                       formula_order_.end());
  formula_order_.push_back(formula_entry{s->id, row, column});
}

// A cell never written gives an empty value, and an unknown sheet gives #REF!; sheet 0 is the
// active one.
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

// Only the first area is read, row by row. 1024 x 1024 cells are allowed; 1025 x 1024 fails
// through fault.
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

// A second argument of FALSE asks for R1C1 text, which is refused. Non-text gives #VALUE! and
// unparsable text #REF!, both with xlretSuccess.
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

// The reference has no areas, so build writes an area list with a count of 0.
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

// Only information type 5 is served, and it hands out the value of the reference's top-left cell.
// A non-reference gives #VALUE!.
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

// A protected sheet fails before the bounds are checked. For a 2 x 3 area given a 1 x 2 array, row
// 0 gets the two values and #N/A in its last column, and row 1 is all #N/A. Each cell written is
// logged in writes_, cleared ones with an empty value.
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
      // Ints become numbers, omitted becomes a cleared cell, and a reference becomes #VALUE!.
      // Writing a cell drops its formula; the entry in formula_order_ remains, but
      // calculate_document skips it.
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

// Runs only the active sheet's formulas, in formula_order_. Each formula runs with this excel, so
// it can read cells already recalculated in this pass.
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

// The type defaults to 2; a type that is not a number becomes -1 and is refused. 2.5 is accepted
// and recorded as 2. A text of 255 units passes, and 256 gives #VALUE!.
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

// Compared by menu_key, so "&Tools" matches "tools"; the index is 0-based, and -1 means no such
// menu.
int excel::find_menu(const std::u16string &name) const {
  for (std::size_t i = 0; i < menu_bar_.size(); ++i)
    if (menu_key(menu_bar_[i].name) == menu_key(name)) return int(i);
  return -1;
}

namespace {
// The bar must be 10 given as a number, int or boolean; the text "10" is refused even though
// to_number would read it.
bool is_worksheet_bar(const value &v) {
  double bar;
  return v.kind != value::text && to_number(v, bar) && bar == 10;
}
}  // namespace

// The answer is the menu's 1-based position, or #N/A when no menu has the name.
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

// The table's top-left cell names the menu, and every row is stored, the first included. A text
// position inserts before that menu; a number from 1 to the count of menus inserts before that
// position. With three menus and position 2, the menu goes to index 1 and the answer is 2.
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
    // Row i starts at cell i * columns, as read lays out an array row by row.
    auto first = table.cells.begin() + std::ptrdiff_t(i) * table.columns;
    m.rows.emplace_back(first, first + table.columns);
  }
  menu_bar_.insert(menu_bar_.begin() + std::ptrdiff_t(at), std::move(m));
  hand_out(value::of(double(at + 1)), result);
  return xlretSuccess;
}

int excel::delete_menu(int count, const std::vector<value> &args, LPXLOPER12 result) {
  if (count != 2) return xlretInvCount;
  // An unknown menu, a non-text name or a bar other than 10 gives #VALUE!.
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
