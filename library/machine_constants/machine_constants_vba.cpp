// The VBA entry points of the machine constants, the special values, the constant table and
// LAPACK's dlamch, slamch and lsame. Option strings count by their first byte, a null pointer as
// the character 0.
#include "tarvex_vba.h"

namespace {

char first_char(const char *s) { return s != nullptr ? s[0] : '\0'; }

}  // namespace

extern "C" {

TV_EXPORT double TV_STDCALL TvD1mach(const int32_t *i) { return _d1mach(*i); }

TV_EXPORT float TV_STDCALL TvR1mach(const int32_t *i) { return _r1mach(*i); }

TV_EXPORT int32_t TV_STDCALL TvI1mach(const int32_t *i) { return _i1mach(*i); }

TV_EXPORT double TV_STDCALL TvDlamch(const char *cmach) { return _dlamch(first_char(cmach)); }

TV_EXPORT float TV_STDCALL TvSlamch(const char *cmach) { return _slamch(first_char(cmach)); }

TV_EXPORT int32_t TV_STDCALL TvLsame(const char *ca, const char *cb) {
  return _lsame(first_char(ca), first_char(cb));
}

// Not the errno pattern: Info says only whether N is in the table; the value is _d1num's in every
// case (0 for a bad N, which also leaves errno at EDOM).
TV_EXPORT double TV_STDCALL TvD1num(const int32_t *n, int32_t *info) {
  *info = 0;
  if (*n < 1 || *n > 4) *info = -1;
  return _d1num(*n);
}

TV_EXPORT double TV_STDCALL TvDconst(const int32_t *n, int32_t *info) {
  *info = 0;
  if (*n < 1 || *n > 34) *info = -1;
  return _dconst(*n);
}

}  // extern "C"
