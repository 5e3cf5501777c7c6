// The platform stand-ins: the locale as an LCID, the loader's refusals.
#include <gtest/gtest.h>

#include <cstdlib>

#include "dynlib.h"
#include "system_locale.h"

#if defined(_WIN32)
#  include <windows.h>
#endif

namespace {

#if defined(_WIN32)

// On Windows the locale is the system's own.
TEST(Locale, IsTheSystemDefaultLocale) {
  // The library's answer is cast-compared with the system's own LCID, so the test holds whatever
  // locale the machine is set to.
  EXPECT_EQ(tv::system_default_lcid(), static_cast<unsigned>(GetSystemDefaultLCID()));
}

#else

// A null value unsets the variable; otherwise setenv's overwrite flag of 1 replaces whatever an
// earlier row left.
void set(const char *var, const char *value) {
  if (value == nullptr)
    unsetenv(var);
  else
    setenv(var, value, 1);
}

// The first variable that is set and not empty decides. A value starting with ja gives 1041, and
// anything else gives 1033, including C, unset, and the misspelt jp. For example, "ja_JP.eucJP" in
// LC_ALL wins over LANG=C.
TEST(Locale, FirstNonEmptyOfLcAllLcMessagesLang) {
  struct row {
    const char *lc_all, *lc_messages, *lang;
    unsigned lcid;
  } rows[] = {
      {nullptr, nullptr, nullptr, 1033},
      {nullptr, nullptr, "ja_JP.UTF-8", 1041},
      {nullptr, nullptr, "ja", 1041},
      {nullptr, nullptr, "en_US.UTF-8", 1033},
      {nullptr, nullptr, "C", 1033},
      {nullptr, "ja_JP.SJIS", "en_US.UTF-8", 1041},
      {"en_GB.UTF-8", "ja_JP.UTF-8", "ja_JP.UTF-8", 1033},
      {"", "", "ja_JP.UTF-8", 1041},  // empty values are passed over
      {"ja_JP.eucJP", nullptr, "C", 1041},
      {nullptr, nullptr, "jp", 1033},
  };
  // Every row sets all three variables, so no value carries over from the row before.
  for (const row &r : rows) {
    set("LC_ALL", r.lc_all);
    set("LC_MESSAGES", r.lc_messages);
    set("LANG", r.lang);
    // An unset variable prints as "-" so a failing row can be told apart.
    EXPECT_EQ(tv::system_default_lcid(), r.lcid)
        << (r.lc_all ? r.lc_all : "-") << " " << (r.lc_messages ? r.lc_messages : "-") << " "
        << (r.lang ? r.lang : "-");
  }
  set("LC_ALL", nullptr);
  set("LC_MESSAGES", nullptr);
  set("LANG", nullptr);
}

#endif

TEST(Dynlib, RefusesPathsAndAnswersNothingForMissingLibraries) {
  const void *anchor = reinterpret_cast<const void *>(&tv::dynlib_open);
#if defined(_WIN32)
  EXPECT_STREQ(tv::dynlib_suffix(), ".dll");
#else
  EXPECT_STREQ(tv::dynlib_suffix(), ".so");
#endif
  // Names with a directory part, and empty or null names, are each expected to come back null.
  EXPECT_EQ(tv::dynlib_open("./Diagout_32", anchor), nullptr);
  EXPECT_EQ(tv::dynlib_open("../bin/Diagout_32", anchor), nullptr);
  EXPECT_EQ(tv::dynlib_open("", anchor), nullptr);
  EXPECT_EQ(tv::dynlib_open(nullptr, anchor), nullptr);
  EXPECT_EQ(tv::dynlib_open("NoSuchLibraryAnywhere", anchor), nullptr);
  // A null handle gives no symbol, and closing a null handle must simply return.
  EXPECT_EQ(tv::dynlib_symbol(nullptr, "vxerrout"), nullptr);
  tv::dynlib_close(nullptr);
}

}  // namespace
