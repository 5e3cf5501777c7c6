// The C and special-function entry points of the machine constants, the special values, the
// constant table and LAPACK's dlamch, slamch and lsame.
#include "linear_algebra/lapack.h"
#include "layers.h"
#include "machine_constants.h"
#include "tarvex.h"

#include <cerrno>

extern "C" {

TV_EXPORT double TV_CDECL _d1mach(int i) { return tv::d1mach(&i); }

TV_EXPORT float TV_CDECL _r1mach(int i) { return tv::r1mach(&i); }

TV_EXPORT int TV_CDECL _i1mach(int i) { return tv::i1mach(&i); }

TV_EXPORT double TV_CDECL _dlamch(char cmach) { return dlamch_(&cmach, 1); }

TV_EXPORT float TV_CDECL _slamch(char cmach) { return slamch_(&cmach, 1); }

TV_EXPORT int TV_CDECL _lsame(char ca, char cb) { return lsame_(&ca, &cb, 1, 1) != 0 ? 1 : 0; }

TV_EXPORT double TV_CDECL _d1num(int i) {
  if (i < 1 || i > 4) errno = EDOM;
  return tv::d1num_value(&i);
}

TV_EXPORT double TV_CDECL _dconst(int i) {
  if (i < 1 || i > 34) errno = EDOM;
  return tv::dconst(&i);
}

TV_EXPORT double TV_CDECL x_d1num(int i, int *err) {
  return tv::errno_to_err(err, [&] { return _d1num(i); });
}

TV_EXPORT double TV_CDECL x_dconst(int i, int *err) {
  return tv::errno_to_err(err, [&] { return _dconst(i); });
}

}  // extern "C"
