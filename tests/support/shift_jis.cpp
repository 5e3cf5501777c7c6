/*
 * Gives each platform its own language_available and to_shift_jis. Windows follows the system
 * locale and converts through UTF-16 with the system's converters; elsewhere every language is
 * available and iconv converts. A failed conversion aborts the process.
 */
#if defined(_WIN32)
#  include <windows.h>
#else
#  include <iconv.h>
#endif

#include <cstdlib>
#include <cstring>
#include <string>

#include "capture.h"

namespace tvtest {

#if defined(_WIN32)

bool language_available(const char *lang) {
  bool japanese = GetSystemDefaultLCID() == 1041;
  // True for "ja" on a system with that LCID and for any other language elsewhere, so each
  // language runs under one system locale.
  return japanese == (std::strcmp(lang, "ja") == 0);
}

// Through UTF-16 with the system's converters for code page 932.
std::string to_shift_jis(const std::string &utf8) {
  if (utf8.empty()) return std::string();
  int n = static_cast<int>(utf8.size());
  int wide_len = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), n, nullptr, 0);
  if (wide_len <= 0) std::abort();
  std::wstring wide(static_cast<size_t>(wide_len), L'\0');
  MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), n, &wide[0], wide_len);
  BOOL lossy = FALSE;
  int len = WideCharToMultiByte(932, 0, wide.data(), wide_len, nullptr, 0, nullptr, &lossy);
  // lossy marks characters with no code page 932 form, which would have been replaced, so that
  // aborts too.
  if (len <= 0 || lossy) std::abort();
  std::string out(static_cast<size_t>(len), '\0');
  WideCharToMultiByte(932, 0, wide.data(), wide_len, &out[0], len, nullptr, nullptr);
  return out;
}

#else

bool language_available(const char *) { return true; }

// Converted by the C library's iconv.
std::string to_shift_jis(const std::string &utf8) {
  iconv_t cd = iconv_open("CP932", "UTF-8");
  if (cd == reinterpret_cast<iconv_t>(-1)) std::abort();
  // A copy, because iconv takes a non-const pointer to its input.
  std::string in = utf8;
  std::string out(in.size() * 2 + 8, '\0');
  char *src = &in[0];
  char *dst = &out[0];
  size_t src_left = in.size();
  size_t dst_left = out.size();
  if (iconv(cd, &src, &src_left, &dst, &dst_left) == static_cast<size_t>(-1)) std::abort();
  iconv_close(cd);
  // dst_left is the room iconv left unused, so this keeps only the bytes written.
  out.resize(out.size() - dst_left);
  return out;
}

#endif

}  // namespace tvtest
