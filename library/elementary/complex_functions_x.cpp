// The library's own complex functions, special-function interface: errno := 0, the function,
// *err := errno. The _sub forms take the result pointer just before err.
#include "complex_functions.h"
#include "layers.h"
#include "tarvex.h"

extern "C" {

TV_EXPORT dcomplex TV_CDECL x_ccbrt(dcomplex z, int *err) {
  return tv::errno_to_err(err, [&] { return tv::ccbrt(z); });
}
TV_EXPORT void TV_CDECL x_ccbrt_sub(dcomplex z, dcomplex *res, int *err) {
  tv::errno_to_err(err, [&] { tv::ccbrt_sub(z, res); });
}

TV_EXPORT dcomplex TV_CDECL x_cexpm1(dcomplex z, int *err) {
  return tv::errno_to_err(err, [&] { return tv::cexpm1(z); });
}
TV_EXPORT void TV_CDECL x_cexpm1_sub(dcomplex z, dcomplex *res, int *err) {
  tv::errno_to_err(err, [&] { tv::cexpm1_sub(z, res); });
}

TV_EXPORT dcomplex TV_CDECL x_clog1p(dcomplex z, int *err) {
  return tv::errno_to_err(err, [&] { return tv::clog1p(z); });
}
TV_EXPORT void TV_CDECL x_clog1p_sub(dcomplex z, dcomplex *res, int *err) {
  tv::errno_to_err(err, [&] { tv::clog1p_sub(z, res); });
}

TV_EXPORT dcomplex TV_CDECL x_ccot(dcomplex z, int *err) {
  return tv::errno_to_err(err, [&] { return tv::ccot(z); });
}
TV_EXPORT void TV_CDECL x_ccot_sub(dcomplex z, dcomplex *res, int *err) {
  tv::errno_to_err(err, [&] { tv::ccot_sub(z, res); });
}

}  // extern "C"
