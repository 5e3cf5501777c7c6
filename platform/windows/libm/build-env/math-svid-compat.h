/* glibc's math-svid-compat.h as its libm sees it: the error handling of the compatibility
 * wrappers is that of the mode _POSIX_ (errno set, no matherr), the one every program gets since
 * glibc 2.27. */
#ifndef _MATH_SVID_COMPAT_H
#define _MATH_SVID_COMPAT_H 1
#include <math.h>
typedef enum
{
  _IEEE_ = -1,
  _SVID_,
  _XOPEN_,
  _POSIX_,
  _ISOC_
} _LIB_VERSION_TYPE;
/* mingw-w64's <math.h> names the record and two of these macros for Microsoft's matherr. */
#undef matherr
#undef HUGE
#define exception _exception
#define X_TLOSS 1.41484755040568800000e+16
#define HUGE 3.40282347e+38F
extern double __kernel_standard (double, double, int);
extern float __kernel_standard_f (float, float, int);
extern long double __kernel_standard_l (long double, long double, int);
#define LIBM_SVID_COMPAT 1
#define _LIB_VERSION _POSIX_
#define matherr(EXC) ((void) (EXC), 0)
#endif
