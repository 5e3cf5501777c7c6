// The stand-in Excel's values: construction, comparison, UTF-8 texts, descriptions, and the
// conversions of a value to a number.
#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <system_error>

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

namespace {

constexpr char32_t replacement_character = 0xFFFD;

bool is_high_surrogate(char32_t c) { return c >= 0xD800 && c < 0xDC00; }
bool is_low_surrogate(char32_t c) { return c >= 0xDC00 && c < 0xE000; }

}  // namespace

// A surrogate without its partner is no character and has no UTF-8 form: it becomes U+FFFD.
std::string to_utf8(const std::u16string &s) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    char32_t c = s[i];
    if (is_high_surrogate(c) && i + 1 < s.size() && is_low_surrogate(s[i + 1]))
      c = 0x10000 + ((c - 0xD800) << 10) + (s[++i] - 0xDC00);
    else if (is_high_surrogate(c) || is_low_surrogate(c))
      c = replacement_character;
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

// Only well-formed UTF-8 is decoded. Each maximal subpart of an ill-formed sequence (the longest
// start of a well-formed sequence, or else one byte) becomes one U+FFFD, as the Unicode standard
// recommends: so overlong forms, encoded surrogates, values past U+10FFFF, stray continuation
// bytes and a sequence cut short by the end of the text become replacement characters, and the
// byte after a broken sequence starts afresh.
std::u16string from_utf8(const std::string &s) {
  std::u16string out;
  const std::size_t n = s.size();
  std::size_t i = 0;
  while (i < n) {
    const unsigned char b = static_cast<unsigned char>(s[i]);
    if (b < 0x80) {
      out += char16_t(b);
      ++i;
      continue;
    }
    // The continuation bytes a lead takes, and the range of the first of them: narrower after
    // E0 (overlong), ED (surrogates), F0 (overlong) and F4 (past U+10FFFF).
    std::size_t extra;
    char32_t c;
    unsigned char low = 0x80, high = 0xBF;
    if (b >= 0xC2 && b <= 0xDF) {
      extra = 1;
      c = b & 0x1F;
    } else if (b >= 0xE0 && b <= 0xEF) {
      extra = 2;
      c = b & 0x0F;
      if (b == 0xE0) low = 0xA0;
      if (b == 0xED) high = 0x9F;
    } else if (b >= 0xF0 && b <= 0xF4) {
      extra = 3;
      c = b & 0x07;
      if (b == 0xF0) low = 0x90;
      if (b == 0xF4) high = 0x8F;
    } else {
      out += char16_t(replacement_character);  // a continuation byte, C0, C1 or F5-FF
      ++i;
      continue;
    }
    std::size_t k = 1;  // bytes of the sequence read so far, the lead included
    for (; k <= extra && i + k < n; ++k) {
      const unsigned char t = static_cast<unsigned char>(s[i + k]);
      if (t < low || t > high) break;
      c = (c << 6) | (t & 0x3F);
      low = 0x80;
      high = 0xBF;
    }
    i += k;
    if (k <= extra) {
      out += char16_t(replacement_character);
    } else if (c >= 0x10000) {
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

// 15 significant digits in the shortest of fixed and exponent form, as printf's "%.15g" writes
// them, but with a point whatever the C locale says.
std::string number_text(double x) {
  char buf[32];
  const auto r = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::general, 15);
  return std::string(buf, r.ptr);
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
namespace {

// The power of ten of the leading non-zero digit of a decimal number with its sign taken off
// ("250" 2, "0.03e-5" -7), to tell a number too large for a double from one too small. An
// exponent beyond the range of a long long counts as the largest of its sign.
long long decimal_exponent_of_leading_digit(const char *first, const char *last) {
  const char *e = std::find_if(first, last, [](char c) { return c == 'e' || c == 'E'; });
  const char *point = std::find(first, e, '.');
  const char *lead = std::find_if(first, e, [](char c) { return c >= '1' && c <= '9'; });
  long long exponent = 0;
  if (e != last) {
    const char *p = e + 1;
    if (p != last && *p == '+') ++p;
    if (std::from_chars(p, last, exponent).ec == std::errc::result_out_of_range)
      exponent = *p == '-' ? LLONG_MIN / 2 : LLONG_MAX / 2;
  }
  const long long position = lead < point ? point - lead - 1 : -(lead - point);
  return position + exponent;
}

}  // namespace

// A text as a number, the way Excel reads a number typed as text: decimal digits with an optional
// sign, point and exponent, surrounding blanks allowed. Read with std::from_chars, which no locale
// affects, so that "1.5" is a number and "1,5" is not wherever the program runs. A number too
// small for a double is 0 (as strtod gives it); one too large is no number.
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
  const char *p = a.data(), *last = a.data() + a.size();
  bool negative = false;
  if (*p == '+' || *p == '-') negative = *p++ == '-';  // from_chars takes no '+'; one sign only
  if (p == last || *p == '+' || *p == '-') return false;
  double v = 0;
  const auto r = std::from_chars(p, last, v, std::chars_format::general);
  if (r.ptr != last) return false;
  if (r.ec == std::errc::result_out_of_range) {
    if (decimal_exponent_of_leading_digit(p, last) > 0) return false;
    v = 0;
  } else if (r.ec != std::errc()) {
    return false;
  }
  out = negative ? -v : v;
  return std::isfinite(out);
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
