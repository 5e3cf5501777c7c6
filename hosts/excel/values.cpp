// The stand-in Excel's values: construction, comparison, UTF-8 texts, descriptions, and the
// conversions of a value to a number.
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "excel_internal.h"

namespace tv::excel {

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

}  // namespace

std::string number_text(double x) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.15g", x);
  return buf;
}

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

}  // namespace tv::excel
