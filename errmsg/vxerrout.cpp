// The error-message library: formats one report of the core library as a standard line in English or
// Japanese and writes it, followed by the caller's own message, to the standard error stream.
#include <cstdarg>
#include <cstdio>

#include "tarvex_callconv.h"
#include "system_locale.h"

namespace {

// The routine name is shown with at most this many characters.
constexpr int name_capacity = 32;

// The Japanese lines are Shift-JIS (code page 932) bytes, written unchanged:
//   "** %sの呼び出しで第%dパラメータの値が正しくありません\n"
//   "** %sでエラー(No.%d)が発生しました\n"
// The illegal-value lines print the position as an unsigned number: it is -info, and -INT_MIN does
// not fit an int. For every other info the digits are those of %d.
const char illegal_value_en[] = "** On entry to %s, parameter number %u had an illegal value\n";
const char illegal_value_ja[] =
    "** %s\x82\xcc\x8c\xc4\x82\xd1\x8f" "o\x82\xb5\x82\xc5\x91\xe6%u\x83p\x83\x89\x83\x81\x81[\x83^"
    "\x82\xcc\x92l\x82\xaa\x90\xb3\x82\xb5\x82\xad\x82\xa0\x82\xe8\x82\xdc\x82\xb9\x82\xf1\n";
const char error_number_en[] = "** Error number %d occurred in %s\n";
const char error_number_ja[] =
    "** %s\x82\xc5\x83G\x83\x89\x81[(No.%d)\x82\xaa\x94\xad\x90\xb6\x82\xb5\x82\xdc\x82\xb5\x82\xbd\n";

// Copies at most name_capacity bytes of `name`, stopping before the first byte b with
// (b AND 0xDF) = 0: the terminating zero or a blank.
void cut_name(const char *name, char (&buffer)[name_capacity + 1]) {
  int i = 0;
  while (i < name_capacity && (static_cast<unsigned char>(name[i]) & 0xDF) != 0) {
    buffer[i] = name[i];
    ++i;
  }
  buffer[i] = '\0';
}

}  // namespace

extern "C" TV_EXPORT int TV_CDECL vxerrout(int info, const char *name, const char *fmt,
                                           va_list args) {
  if (name != nullptr) {
    char shown[name_capacity + 1];
    cut_name(name, shown);
    const bool japanese = tv::system_is_japanese();
    if (info < 0) {
      const unsigned position = 0u - static_cast<unsigned>(info);
      std::fprintf(stderr, japanese ? illegal_value_ja : illegal_value_en, shown, position);
    } else if (info > 0) {
      if (japanese)
        std::fprintf(stderr, error_number_ja, shown, info);
      else
        std::fprintf(stderr, error_number_en, info, shown);
    }
  }
  if (fmt != nullptr) std::vfprintf(stderr, fmt, args);
  return 0;
}
