// The records the stand-in Excel hands to add-ins and reads from them, and the memory behind the
// values it hands out.
#include <cstring>

#include "excel_internal.h"

namespace tv::excel {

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

}  // namespace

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
bool read(const XLOPER12 &x, value &out, std::string &why, bool inside_array) {
  std::uint32_t type = kind_of(&x);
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

namespace {

// The key under which a handed-out value's memory is kept, or null for a value that owns none.
const void *memory_key(const XLOPER12 &x) {
  switch (kind_of(&x)) {
    case xltypeStr: return x.val.str;
    case xltypeMulti: return x.val.array.lparray;
    case xltypeRef: return x.val.mref.lpmref;
    default: return nullptr;
  }
}

}  // namespace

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

}  // namespace tv::excel
