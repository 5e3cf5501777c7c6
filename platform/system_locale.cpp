/*
 * Reduces the system locale to one of two LCIDs, taken from Windows itself or from the
 * environment.
 */
#include "system_locale.h"

#include <cstdlib>
#include <cstring>
#include <initializer_list>

#if defined(_WIN32)
#  include <windows.h>
#endif

namespace tv {

unsigned system_default_lcid() {
#if defined(_WIN32)
  return static_cast<unsigned>(GetSystemDefaultLCID());
#else
  // LC_ALL outranks LC_MESSAGES, which outranks LANG; unset or empty variables are skipped.
  for (const char *var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char *value = std::getenv(var);
    if (value != nullptr && *value != '\0')
      return std::strncmp(value, "ja", 2) == 0 ? lcid_japanese : lcid_english;
  }
  return lcid_english;
#endif
}

}  // namespace tv
