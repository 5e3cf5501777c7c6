// vxerrout: the four standard lines in both languages, the name cut, the caller's message.
#include <gtest/gtest.h>

#include <climits>
#include <cstdarg>
#include <string>

#include "capture.h"

extern "C" int vxerrout(int info, const char *name, const char *fmt, va_list args);

namespace {

// Starts a va_list over the arguments after fmt, hands it to vxerrout and ends the list after the
// call. This is how a variadic caller passes its message on. vxerrout's return is passed back
// unchanged.
int call_vxerrout(int info, const char *name, const char *fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  int r = vxerrout(info, name, fmt, ap);
  va_end(ap);
  return r;
}

// Sets the language only for this call, calls with no caller's message and returns only what
// reached standard error. Every use also expects vxerrout to return 0.
std::string report(const char *lang, int info, const char *name) {
  tvtest::scoped_language language(lang);
  return tvtest::capture_stderr([&] { EXPECT_EQ(call_vxerrout(info, name, nullptr), 0); });
}

// The Japanese lines are compared as Shift JIS bytes, converted from the UTF-8 literals in the
// tables.
std::string ja(const std::string &utf8) { return tvtest::to_shift_jis(utf8); }

struct line_case {
  const char *what;
  const char *lang;
  int info;
  const char *name;
  std::string expected;
};

TEST(Vxerrout, StandardLines) {
  // A negative info names parameter -info, a positive one is an error number, and 0 or a null name
  // writes nothing. INT_MIN's magnitude, 2147483648, is one past INT_MAX, so the table checks it
  // is printed in full. The name stops at its 32nd character or at its first blank.
  const line_case cases[] = {
      {"illegal value, English", "en", -3, "dgesv",
       "** On entry to dgesv, parameter number 3 had an illegal value\n"},
      {"error number, English: number first", "en", 2, "dgesv",
       "** Error number 2 occurred in dgesv\n"},
      {"illegal value, Japanese", "ja", -3, "dgesv",
       ja("** dgesvの呼び出しで第3パラメータの値が正しくありません\n")},
      {"error number, Japanese: name first", "ja", 2, "dgesv",
       ja("** dgesvでエラー(No.2)が発生しました\n")},
      {"info 0 writes no line", "en", 0, "dgesv", ""},
      {"null name writes no line", "en", -1, nullptr, ""},
      {"INT_MIN shows its magnitude", "en", INT_MIN, "x",
       "** On entry to x, parameter number 2147483648 had an illegal value\n"},
      {"INT_MAX", "en", INT_MAX, "x", "** Error number 2147483647 occurred in x\n"},
      {"40-character name cut to 32", "en", 1, "abcdefghijklmnopqrstuvwxyz0123456789ABCD",
       "** Error number 1 occurred in abcdefghijklmnopqrstuvwxyz012345\n"},
      {"32-character name shown whole", "en", 1, "abcdefghijklmnopqrstuvwxyz012345",
       "** Error number 1 occurred in abcdefghijklmnopqrstuvwxyz012345\n"},
      {"name cut at a blank", "en", -1, "dgesv and more",
       "** On entry to dgesv, parameter number 1 had an illegal value\n"},
      {"empty name", "en", 5, "", "** Error number 5 occurred in \n"},
  };
  // A case whose language the system cannot set is skipped, not failed.
  for (const line_case &c : cases) {
    if (tvtest::language_available(c.lang)) {
      EXPECT_EQ(report(c.lang, c.info, c.name), c.expected) << c.what;
    }
  }
}

TEST(Vxerrout, CallersMessageFollowsTheLine) {
  TVTEST_LANGUAGE("en");
  // The caller's format is filled from the remaining arguments and written after the standard
  // line. With info 0 or a null name, only that message appears.
  EXPECT_EQ(tvtest::capture_stderr([] { call_vxerrout(-2, "fit", "x=%d %s\n", 7, "end"); }),
            "** On entry to fit, parameter number 2 had an illegal value\nx=7 end\n");
  EXPECT_EQ(tvtest::capture_stderr([] { call_vxerrout(0, "fit", "only %d\n", 7); }), "only 7\n");
  EXPECT_EQ(tvtest::capture_stderr([] { call_vxerrout(-1, nullptr, "no name %s\n", "x"); }),
            "no name x\n");
}

// (On Windows a process has one system locale: each run checks its own language.)
TEST(Vxerrout, LocaleIsAskedAtEveryCall) {
  // Japanese then English in one process: the second line only comes out right if the language is
  // looked up again on each call.
  if (tvtest::language_available("ja")) {
    EXPECT_EQ(report("ja", 4, "dsyev"), ja("** dsyevでエラー(No.4)が発生しました\n"));
  }
  if (tvtest::language_available("en")) {
    EXPECT_EQ(report("en", 4, "dsyev"), "** Error number 4 occurred in dsyev\n");
  }
}

}  // namespace
