/* What glibc's own build gives its math sources, so that mingw-w64 compiles them for Windows into
 * the cross-builds' math library (platform/windows/libm). Included ahead of every glibc source:
 * the linkage macros of glibc's libc-symbols.h made for PE files (aliases, indirect functions),
 * the internal declarations of glibc's <math.h>, <complex.h> and <fenv.h>, and the classification
 * macros as glibc's <math.h> defines them. The other files of this folder stand in for glibc's
 * configured headers of the same names. */
#ifndef TV_GLIBC_BUILD_H
#define TV_GLIBC_BUILD_H

#include <errno.h>
#include <fenv.h>
#include <math.h>
#include <stdbool.h>
#include <stdint.h>
#include <stdlib.h>

/* A C name as the assembler sees it: 32-bit Windows puts an underscore in front. */
#define TV_STR(x) #x
#define TV_XSTR(x) TV_STR (x)
#define TV_SYM(name) TV_XSTR (__USER_LABEL_PREFIX__) #name

/* Symbol visibility and versions. Every module that links the library has its own copy, so
 * nothing is hidden or versioned; the version of a function that a program links today is the
 * function, the older ones are left out. */
#define attribute_hidden
#define attribute_relro
#define hidden_proto(name)
#define hidden_def(name)
#define hidden_ver(local, name)
#define libm_hidden_proto(name)
#define libm_hidden_def(name)
#define libm_hidden_ver(local, name)
#define libc_hidden_proto(name)
#define libc_hidden_def(name)
/* An alias is a second name for the same address, set in the assembler, which takes names
 * defined in assembly as well (the indirect functions below). */
#define tv_strong_alias(name, aliasname)                                  \
  extern __typeof (name) aliasname;                                       \
  __asm__ (".globl " TV_SYM (aliasname) "\n\t.set " TV_SYM (aliasname) ", " TV_SYM (name));
#define strong_alias(name, aliasname) tv_strong_alias (name, aliasname)
#define weak_alias(name, aliasname) tv_strong_alias (name, aliasname)
#define versioned_symbol(lib, local, symbol, version) strong_alias (local, symbol)
#define compat_symbol(lib, local, symbol, version)
#define compat_symbol_reference(lib, local, symbol, version)

/* An indirect function: glibc's dynamic linker resolves it once, by the processor's features, to
 * one of its forms. Here the name is a jump through a pointer that a constructor of the highest
 * priority sets, before any other constructor of the module (C++ static objects included) can call
 * it, with glibc's own choice (IFUNC_SELECTOR of the ifunc-*.h headers, see init-arch.h). */
#ifdef __x86_64__
# define TV_IFUNC_JUMP(name) "jmp *" TV_SYM (name ## _ifunc_target) "(%rip)"
#else
# define TV_IFUNC_JUMP(name) "jmp *" TV_SYM (name ## _ifunc_target)
#endif
#define libc_ifunc_redirected(redirected_name, name, expr)                        \
  extern __typeof (redirected_name) name;                                         \
  __typeof (redirected_name) *name ## _ifunc_target;                              \
  static void __attribute__ ((constructor (101))) name ## _ifunc_select (void)    \
  {                                                                               \
    name ## _ifunc_target = (expr);                                               \
  }                                                                               \
  __asm__ (".text\n\t.p2align 4\n\t.globl " TV_SYM (name) "\n" TV_SYM (name) ":\n\t" \
           TV_IFUNC_JUMP (name));
#define libc_ifunc(name, expr) libc_ifunc_redirected (name, name, expr)
#define libm_ifunc(name, expr) libc_ifunc_redirected (name, name, expr)

#define __set_errno(e) (errno = (e))
#define __glibc_unlikely(cond) __builtin_expect ((cond), 0)
#define __glibc_likely(cond) __builtin_expect ((cond), 1)
#define __always_inline __inline __attribute__ ((__always_inline__))
#define __extern_always_inline extern __always_inline __attribute__ ((__gnu_inline__))
#define __NTH(fct) fct
#define __THROW

/* The type-generic selection of glibc's <math.h>. */
#define __MATH_TG(TG_ARG, FUNC, ARGS)                               \
  (sizeof (TG_ARG) == sizeof (float) ? FUNC ## f ARGS               \
   : sizeof (TG_ARG) == sizeof (double) ? FUNC ARGS : FUNC ## l ARGS)

/* The classification macros as glibc's <math.h> defines them: glibc's code compares the classes
 * by their order (FP_NAN lowest) and reads the sign of isinf, where mingw-w64's classes are the
 * Microsoft values. */
#undef FP_NAN
#undef FP_INFINITE
#undef FP_ZERO
#undef FP_SUBNORMAL
#undef FP_NORMAL
#define FP_NAN 0
#define FP_INFINITE 1
#define FP_ZERO 2
#define FP_SUBNORMAL 3
#define FP_NORMAL 4
#undef fpclassify
#define fpclassify(x) \
  __builtin_fpclassify (FP_NAN, FP_INFINITE, FP_NORMAL, FP_SUBNORMAL, FP_ZERO, x)
#undef isinf
#define isinf(x) __builtin_isinf_sign (x)
#undef isnan
#define isnan(x) __builtin_isnan (x)
#undef isfinite
#define isfinite(x) __builtin_isfinite (x)
#undef isnormal
#define isnormal(x) __builtin_isnormal (x)
#undef signbit
#define signbit(x) __builtin_signbit (x)
#undef issignaling
#define issignaling(x) __MATH_TG ((x), __issignaling, (x))
extern int __issignaling (double);
extern int __issignalingf (float);
extern int __issignalingl (long double);
/* What ilogb answers for zero and NaN: glibc's x86 value for both is INT_MIN (mingw-w64 names
 * INT_MAX for NaN, as Microsoft's library answers). */
#undef FP_ILOGB0
#undef FP_ILOGBNAN
#define FP_ILOGB0 (-2147483647 - 1)
#define FP_ILOGBNAN (-2147483647 - 1)
/* A GNU constant of glibc's <math.h>. */
#define M_LOG2El 1.442695040888963407359924681001892137L

/* From glibc's internal <math.h>: the sign of lgamma, the words of a float, and the calls that
 * glibc's own code makes of the exact functions, which go to their internal names (no errno
 * wrapper on the way). */
extern int __signgam;
#include <nan-high-order-bit.h>
typedef union
{
  float value;
  uint32_t word;
} ieee_float_shape_type;
#define GET_FLOAT_WORD(i, d)                                        \
  do                                                                \
    {                                                               \
      ieee_float_shape_type gf_u;                                   \
      gf_u.value = (d);                                             \
      (i) = gf_u.word;                                              \
    }                                                               \
  while (0)
#define SET_FLOAT_WORD(d, i)                                        \
  do                                                                \
    {                                                               \
      ieee_float_shape_type sf_u;                                   \
      sf_u.word = (i);                                              \
      (d) = sf_u.value;                                             \
    }                                                               \
  while (0)
/* The System V helpers of long double pow keep the public names (see CMakeLists.txt). */
#ifndef TV_NO_MATH_REDIRECT
# define TV_MATH_REDIRECT(FUNC, PREFIX, ARGS)                                                   \
  float (FUNC ## f) (ARGS (float)) __asm__ (TV_XSTR (__USER_LABEL_PREFIX__) PREFIX #FUNC "f"); \
  double (FUNC) (ARGS (double)) __asm__ (TV_XSTR (__USER_LABEL_PREFIX__) PREFIX #FUNC);        \
  long double (FUNC ## l) (ARGS (long double))                                                 \
    __asm__ (TV_XSTR (__USER_LABEL_PREFIX__) PREFIX #FUNC "l");
# define TV_UNARY(type) type
# define TV_BINARY(type) type, type
# define TV_TERNARY(type) type, type, type
TV_MATH_REDIRECT (sqrt, "__ieee754_", TV_UNARY)
TV_MATH_REDIRECT (ceil, "__", TV_UNARY)
TV_MATH_REDIRECT (floor, "__", TV_UNARY)
TV_MATH_REDIRECT (roundeven, "__", TV_UNARY)
TV_MATH_REDIRECT (rint, "__", TV_UNARY)
TV_MATH_REDIRECT (trunc, "__", TV_UNARY)
TV_MATH_REDIRECT (round, "__", TV_UNARY)
TV_MATH_REDIRECT (copysign, "__", TV_BINARY)
TV_MATH_REDIRECT (fma, "__", TV_TERNARY)
#endif

/* The internal twins of the public functions (glibc's headers declare every function a second
 * time with two underscores): a call without its declaration would take an int result. */
#define TV_TWINS(T, S)                                                                         \
  extern T __acos ## S (T);  extern T __asin ## S (T);  extern T __atan ## S (T);              \
  extern T __cos ## S (T);   extern T __sin ## S (T);   extern T __tan ## S (T);               \
  extern T __cosh ## S (T);  extern T __sinh ## S (T);  extern T __tanh ## S (T);              \
  extern T __acosh ## S (T); extern T __asinh ## S (T); extern T __atanh ## S (T);             \
  extern T __exp ## S (T);   extern T __exp2 ## S (T);  extern T __expm1 ## S (T);             \
  extern T __log ## S (T);   extern T __log2 ## S (T);  extern T __log10 ## S (T);             \
  extern T __log1p ## S (T); extern T __sqrt ## S (T);  extern T __cbrt ## S (T);              \
  extern T __erf ## S (T);   extern T __erfc ## S (T);  extern T __lgamma ## S (T);            \
  extern T __tgamma ## S (T); extern T __fabs ## S (T); extern T __ceil ## S (T);              \
  extern T __floor ## S (T); extern T __round ## S (T); extern T __trunc ## S (T);             \
  extern T __rint ## S (T);  extern T __nearbyint ## S (T);                                    \
  extern T __atan2 ## S (T, T); extern T __pow ## S (T, T); extern T __hypot ## S (T, T);      \
  extern T __copysign ## S (T, T); extern T __fmod ## S (T, T);                                \
  extern T __fmax ## S (T, T); extern T __fmin ## S (T, T); extern T __fma ## S (T, T, T);     \
  extern T __frexp ## S (T, int *); extern T __ldexp ## S (T, int);                            \
  extern T __scalbn ## S (T, int); extern int __ilogb ## S (T);                                \
  extern void __sincos ## S (T, T *, T *);                                                     \
  extern _Complex T __csqrt ## S (_Complex T); extern _Complex T __cexp ## S (_Complex T);     \
  extern _Complex T __clog ## S (_Complex T);  extern _Complex T __ccos ## S (_Complex T);     \
  extern _Complex T __csin ## S (_Complex T);  extern _Complex T __ctan ## S (_Complex T);     \
  extern _Complex T __cacos ## S (_Complex T); extern _Complex T __casin ## S (_Complex T);    \
  extern _Complex T __catan ## S (_Complex T); extern _Complex T __ccosh ## S (_Complex T);    \
  extern _Complex T __csinh ## S (_Complex T); extern _Complex T __ctanh ## S (_Complex T);    \
  extern _Complex T __cacosh ## S (_Complex T); extern _Complex T __casinh ## S (_Complex T);  \
  extern _Complex T __catanh ## S (_Complex T); extern _Complex T __cproj ## S (_Complex T);   \
  extern _Complex T __cpow ## S (_Complex T, _Complex T);                                      \
  extern T __cabs ## S (_Complex T); extern T __carg ## S (_Complex T);                        \
  extern _Complex T __kernel_casinh ## S (_Complex T, int);
TV_TWINS (double, )
TV_TWINS (float, f)
TV_TWINS (long double, l)
#undef TV_TWINS

/* From glibc's internal <fenv.h>: its own names of the <fenv.h> functions, and the state of a
 * rounding-mode change. mingw-w64's fenv_t is laid out as glibc's for x86-64, the SSE control
 * word included, which glibc's 32-bit code keeps in the instruction-pointer field instead. */
#define __feclearexcept feclearexcept
#define __feraiseexcept feraiseexcept
#define __fegetenv fegetenv
#define __fesetenv fesetenv
#define __feupdateenv feupdateenv
#define __fegetround fegetround
#define __fesetround fesetround
#define __feholdexcept feholdexcept
struct rm_ctx
{
  fenv_t env;
  bool updated_status;
};
#define FE_HAVE_ROUNDING_MODES 1
#ifndef __x86_64__
# define __eip __mxcsr
#endif

/* glibc's qsort sorts short arrays by merging, which keeps equal elements in their order; the
 * sums of __x2y2m1 depend on that order, which Microsoft's qsort does not keep. */
#define qsort tv_glibc_stable_sort
extern void tv_glibc_stable_sort (void *base, size_t count, size_t size,
                                  int (*compare) (const void *, const void *));

#endif
