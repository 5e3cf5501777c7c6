// What the stand-in Excel's own files share: the records it builds and reads, and the conversions
// of values to numbers and texts. Not part of the stand-in's interface (excel.h).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "excel.h"

namespace tv::excel {

// The memory behind one value the stand-in handed out, or behind one call's arguments.
struct owned_memory {
  std::vector<std::unique_ptr<XCHAR[]>> texts;
  std::vector<std::unique_ptr<XLOPER12[]>> arrays;
  std::vector<std::unique_ptr<char[]>> bytes;
};

// The record of v; its texts and cells live in mem.
XLOPER12 build(const value &v, owned_memory &mem);
// Reads a record an add-in handed over; false, with the reason, when it is malformed.
bool read(const XLOPER12 &x, value &out, std::string &why, bool inside_array = false);

// A text as a number, the way Excel reads a number typed as text.
bool parse_number(const std::u16string &s, double &out);
// A scalar as a number, as Excel converts one for a number argument or a coercion.
bool to_number(const value &v, double &out);
// A number as an int argument: the fraction cut off; false outside the 32-bit range or for NaN.
bool to_int(double x, std::int32_t &out);
// A number as Excel shows it in a text: 15 significant digits.
std::string number_text(double x);

}  // namespace tv::excel
