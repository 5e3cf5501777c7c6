// The system default locale as a Windows LCID.
#ifndef TARVEX_PLATFORM_LOCALE_H
#define TARVEX_PLATFORM_LOCALE_H

namespace tv {

constexpr unsigned lcid_english = 1033;
constexpr unsigned lcid_japanese = 1041;

// GetSystemDefaultLCID on Windows. Elsewhere the platform's own locale settings, read afresh at
// each call: the first non-empty of LC_ALL, LC_MESSAGES and LANG; a value starting with "ja" gives
// 1041 (Japanese), anything else 1033.
unsigned system_default_lcid();

// Whether the system's language is Japanese, read afresh at each call.
inline bool system_is_japanese() { return system_default_lcid() == lcid_japanese; }

}  // namespace tv

#endif
