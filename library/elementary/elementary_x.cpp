// The real elementary functions, special-function interface: errno := 0, the front end, *err := errno.
#include "elementary.h"
#include "layers.h"
#include "tarvex.h"

extern "C" {

// A negative n becomes a count above 170, whose factorial overflows.
TV_EXPORT double TV_CDECL x_factorial(int n, int *err) {
  return tv::errno_to_err(err, [&] { return tv::factorial(static_cast<unsigned int>(n)); });
}

TV_EXPORT double TV_CDECL x_sqrt1pm1(double x, int *err) {
  return tv::errno_to_err(err, [&] { return tv::sqrt1pm1(x); });
}

TV_EXPORT double TV_CDECL x_powm1(double x, double y, int *err) {
  return tv::errno_to_err(err, [&] { return tv::powm1(x, y); });
}

TV_EXPORT double TV_CDECL x_sin_pi(double x, int *err) {
  return tv::errno_to_err(err, [&] { return tv::sin_pi(x); });
}

TV_EXPORT double TV_CDECL x_cos_pi(double x, int *err) {
  return tv::errno_to_err(err, [&] { return tv::cos_pi(x); });
}

}  // extern "C"
