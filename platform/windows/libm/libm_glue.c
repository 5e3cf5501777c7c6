/* What the glibc sources of the math library need beyond themselves: pieces of glibc's C library
 * and of its x86-64 assembly, written here to give the same results. */
#include <math.h>
#include <stdint.h>
#include <string.h>

#include "glibc-build.h"

/* The sign of the last lgamma result, which glibc keeps in the C library. */
int __signgam;

/* glibc's qsort, for the short arrays of __x2y2m1: a stable sort, as glibc's merge sort is. */
void
tv_glibc_stable_sort (void *base, size_t count, size_t size,
                      int (*compare) (const void *, const void *))
{
  unsigned char *b = base;
  unsigned char held[16];
  if (size > sizeof held)
    __builtin_trap ();
  for (size_t i = 1; i < count; i++)
    for (size_t j = i; j > 0 && compare (b + (j - 1) * size, b + j * size) > 0; j--)
      {
        memcpy (held, b + j * size, size);
        memcpy (b + j * size, b + (j - 1) * size, size);
        memcpy (b + (j - 1) * size, held, size);
      }
}

/* fmax and fmin as glibc's x86-64 assembly computes them: maxsd and minsd when neither argument
 * is a NaN (so of two zeros the second comes back), the other argument for one quiet NaN, and
 * x + y for a signaling NaN or two NaNs. */
static int
is_signaling (double x)
{
  uint64_t bits;
  memcpy (&bits, &x, sizeof bits);
  return isnan (x) && (bits & 0x0008000000000000ull) == 0;
}

double
fmax (double x, double y)
{
  if (!isunordered (x, y))
    return x > y ? x : y;
  if (!isnan (y))
    return is_signaling (x) ? x + y : y;
  if (!isnan (x))
    return is_signaling (y) ? x + y : x;
  return x + y;
}

double
fmin (double x, double y)
{
  if (!isunordered (x, y))
    return x < y ? x : y;
  if (!isnan (y))
    return is_signaling (x) ? x + y : y;
  if (!isnan (x))
    return is_signaling (y) ? x + y : x;
  return x + y;
}

#ifdef __x86_64__
/* glibc's x87 assembly for long double takes its arguments and gives its result by the System V
 * convention (arguments on the stack, the result in st(0)); the rest of the library calls it by
 * Windows' own, through these. */
#define TV_SYSV_BRIDGE(name, sysv_name)                                        \
  extern long double __attribute__ ((sysv_abi)) sysv_name (long double);      \
  long double name (long double x) { return sysv_name (x); }
TV_SYSV_BRIDGE (__ieee754_expl, __tv_ieee754_expl_sysv)
TV_SYSV_BRIDGE (__ieee754_logl, __tv_ieee754_logl_sysv)
TV_SYSV_BRIDGE (__log1pl, __tv_log1pl_sysv)
TV_SYSV_BRIDGE (__floorl, __tv_floorl_sysv)
strong_alias (__floorl, floorl)

extern long double __attribute__ ((sysv_abi)) __tv_ieee754_powl_sysv (long double, long double);
long double
__ieee754_powl (long double x, long double y)
{
  return __tv_ieee754_powl_sysv (x, y);
}
#endif
