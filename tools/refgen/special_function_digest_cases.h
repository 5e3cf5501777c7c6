/* The cases of the special-function digests (special_function_digests.c writes the table, the
   entry points' test recomputes it): every x_ special function, the x_ elementary functions and
   the Tv special functions, each called over the arguments below with errno set to a value no
   routine sets, and their answers (value bits, err or Info, errno afterwards) folded into one
   FNV-1a digest per entry point. Plain C, so that the generator needs no C++. */
#ifndef TARVEX_REFGEN_SPECIAL_FUNCTION_DIGEST_CASES_H
#define TARVEX_REFGEN_SPECIAL_FUNCTION_DIGEST_CASES_H

#include <errno.h>
#include <float.h>
#include <math.h>
#include <stdint.h>
#include <string.h>

#include "tarvex.h"
#include "tarvex_vba.h"

/* errno before every call: no routine sets it, so an errno left alone shows as this. */
#define SF_UNTOUCHED 12345

/* Boundaries of the front ends' rules and of their fast paths, extremes, and NaN. */
static const double sf_edges[] = {
    0.0, -0.0, 4.9406564584124654e-324, -4.9406564584124654e-324, 1e-310, -1e-310,
    2.2250738585072014e-308, -2.2250738585072014e-308, 1e-300, -1e-300, 1e-10, -1e-10, 0.25, 0.5,
    -0.5, 0.9999999999999999, -0.9999999999999999, 1.0, -1.0, 1.0000000000000002,
    -1.0000000000000002, 1.5, 2.0, -2.0, -2.5, -3.0, 8.0, 8.000000000000002, 30.0, -30.0, 160.0,
    -161.0, 699.9999999999999, 700.0, 700.0000000000001, 705.0, 709.0, 710.0, 713.0, 720.0, 745.0,
    746.0, 1000.5, -1000.5, 1e4, 999999.0, 1e6, -1e6, 1e7, 10000000.000000002, -1e7, 2e7,
    2147483647.0, -2147483647.0, -2147483648.0, 2147483647.5, -2147483648.5, 3e9, -3e9, 1e15,
    -1e15, 4503599627370495.5, 1e300, -1e300, DBL_MAX, -DBL_MAX, INFINITY, -INFINITY, NAN};

/* Orders (and characteristics) taken with every edge argument, and the ordinary orders taken with
   the spread of ordinary arguments. Orders near a million are left out: Boost's recurrences take
   up to a tenth of a second there for some of the edge arguments. */
static const double sf_orders[] = {
    0, 0.5, -0.5, 1, -1, 2.5, -2.5, 160, -161, 1000.5, -1000.5, 2e7, -2e7 - 0.5, 2147483647.0,
    -2147483647.0, -2147483648.0, 2147483647.5, -2147483648.5, 3e9, -3e9, 4503599627370495.5,
    1e300, -1e300, DBL_MAX, -DBL_MAX, INFINITY, -INFINITY, NAN};
static const double sf_ordinary_orders[] = {0, 1, 2, 2.5, -2.5, 0.3, -0.7, 10.25, 50, -7};

/* The n-th of the ordinary arguments: 96 spread over 1e-6 to 1e3 in magnitude, both signs, and 64
   over (-1, 1), each from a fixed integer hash of n. */
#define SF_ORDINARY 160
static double sf_ordinary(int n) {
  uint64_t s = 0x9e3779b97f4a7c15ull * (uint64_t)(n + 1);
  s ^= s >> 29;
  s *= 0xbf58476d1ce4e5b9ull;
  s ^= s >> 32;
  double u = (double)(s >> 11) / 9007199254740992.0; /* [0, 1) */
  if (n < 96) {
    double m = pow(10.0, -6.0 + 9.0 * u);
    return (n & 1) ? -m : m;
  }
  return 2.0 * u - 1.0;
}

typedef double (*sf_x1)(double, int *);
typedef double (*sf_x2)(double, double, int *);
typedef double (*sf_xi)(int, int *);
typedef double(TV_STDCALL *sf_v1)(const double *, int32_t *);
typedef double(TV_STDCALL *sf_v2)(const double *, const double *, int32_t *);
typedef double(TV_STDCALL *sf_vk)(const double *, int32_t *, const int32_t *);
typedef double(TV_STDCALL *sf_v0)(const double *);

enum sf_kind { SF_X1, SF_X2, SF_XI, SF_CHEBS, SF_V1, SF_V2, SF_VK, SF_V0 };

struct sf_entry {
  const char *name;
  enum sf_kind kind;
  sf_x1 x1;
  sf_x2 x2;
  sf_xi xi;
  sf_v1 v1;
  sf_v2 v2;
  sf_vk vk;
  sf_v0 v0;
};

#define SF_X1_ROW(f) {#f, SF_X1, f, 0, 0, 0, 0, 0, 0}
#define SF_X2_ROW(f) {#f, SF_X2, 0, f, 0, 0, 0, 0, 0}
#define SF_V1_ROW(f) {#f, SF_V1, 0, 0, 0, f, 0, 0, 0}
#define SF_V2_ROW(f) {#f, SF_V2, 0, 0, 0, 0, f, 0, 0}
#define SF_VK_ROW(f) {#f, SF_VK, 0, 0, 0, 0, 0, f, 0}

static const struct sf_entry sf_entries[] = {
    SF_X1_ROW(x_li), SF_X1_ROW(x_ei), SF_X1_ROW(x_e1), SF_X1_ROW(x_digamma),
    SF_X1_ROW(x_besj0), SF_X1_ROW(x_besj1), SF_X1_ROW(x_besy0), SF_X1_ROW(x_besy1),
    SF_X1_ROW(x_besi0), SF_X1_ROW(x_besi0e), SF_X1_ROW(x_besi1), SF_X1_ROW(x_besi1e),
    SF_X1_ROW(x_besk0), SF_X1_ROW(x_besk0e), SF_X1_ROW(x_besk1), SF_X1_ROW(x_besk1e),
    SF_X1_ROW(x_celli1), SF_X1_ROW(x_celli2), SF_X2_ROW(x_celli3), SF_X2_ROW(x_besjnu),
    SF_X2_ROW(x_besynu), SF_X2_ROW(x_besinu), SF_X2_ROW(x_besknu),
    {"x_chebs", SF_CHEBS, 0, 0, 0, 0, 0, 0, 0},
    {"x_factorial", SF_XI, 0, 0, x_factorial, 0, 0, 0, 0},
    SF_X1_ROW(x_sqrt1pm1), SF_X2_ROW(x_powm1), SF_X1_ROW(x_sin_pi), SF_X1_ROW(x_cos_pi),
    SF_V1_ROW(TvLi), SF_V1_ROW(TvEi), SF_V1_ROW(TvE1), SF_V1_ROW(TvGamma), SF_V1_ROW(TvLngam),
    SF_V1_ROW(TvDigamma), {"TvErf", SF_V0, 0, 0, 0, 0, 0, 0, TvErf}, SF_V1_ROW(TvErfc),
    SF_V1_ROW(TvBesj0), SF_V1_ROW(TvBesj1), SF_V2_ROW(TvBesjnu), SF_V1_ROW(TvBesy0),
    SF_V1_ROW(TvBesy1), SF_V2_ROW(TvBesynu), SF_VK_ROW(TvBesi0), SF_VK_ROW(TvBesi1),
    SF_V2_ROW(TvBesinu), SF_VK_ROW(TvBesk0), SF_VK_ROW(TvBesk1), SF_V2_ROW(TvBesknu),
    SF_V1_ROW(TvCelli1), SF_V1_ROW(TvCelli2), SF_V2_ROW(TvCelli3),
};

static void sf_fold(uint64_t *h, const void *p, size_t n) {
  const unsigned char *b = (const unsigned char *)p;
  for (size_t i = 0; i < n; ++i) {
    *h ^= b[i];
    *h *= 1099511628211ull;
  }
}

/* One call's answer: the value's bits, the code (err or Info) and errno, little-endian. */
static void sf_answer(uint64_t *h, double v, int32_t code, int error) {
  uint64_t bits;
  int32_t e = (int32_t)error;
  unsigned char bytes[16];
  memcpy(&bits, &v, 8);
  for (int i = 0; i < 8; ++i) bytes[i] = (unsigned char)(bits >> (8 * i));
  for (int i = 0; i < 4; ++i) bytes[8 + i] = (unsigned char)((uint32_t)code >> (8 * i));
  for (int i = 0; i < 4; ++i) bytes[12 + i] = (unsigned char)((uint32_t)e >> (8 * i));
  sf_fold(h, bytes, 16);
}

static void sf_call(const struct sf_entry *f, double a, double x, uint64_t *h, int *calls) {
  static const double cheb[] = {2.0, 3.0, 5.0, -0.5, 0.25};
  static const int32_t kodes[] = {1, 2, 3, 0};
  int err = -7;
  int32_t info = -7;
  double v;
  ++*calls;
  errno = SF_UNTOUCHED;
  switch (f->kind) {
    case SF_X1: v = f->x1(x, &err); sf_answer(h, v, err, errno); break;
    case SF_X2: v = f->x2(a, x, &err); sf_answer(h, v, err, errno); break;
    case SF_XI: v = f->xi((int)a, &err); sf_answer(h, v, err, errno); break;
    case SF_CHEBS: v = x_chebs(cheb, (int)a, x, &err); sf_answer(h, v, err, errno); break;
    case SF_V1: v = f->v1(&x, &info); sf_answer(h, v, info, errno); break;
    case SF_V2: v = f->v2(&a, &x, &info); sf_answer(h, v, info, errno); break;
    case SF_V0: v = f->v0(&x); sf_answer(h, v, 0, errno); break;
    case SF_VK:
      for (int k = 0; k < 4; ++k) {
        info = -7;
        errno = SF_UNTOUCHED;
        v = f->vk(&x, &info, &kodes[k]);
        sf_answer(h, v, info, errno);
      }
      break;
  }
}

/* The digest of one entry point over all its cases; *calls counts them. */
static unsigned long long sf_digest(const struct sf_entry *f, int *calls) {
  uint64_t h = 14695981039346656037ull;
  const size_t edges = sizeof sf_edges / sizeof sf_edges[0];
  const size_t orders = sizeof sf_orders / sizeof sf_orders[0];
  const size_t ordinary_orders = sizeof sf_ordinary_orders / sizeof sf_ordinary_orders[0];
  *calls = 0;
  if (f->kind == SF_X2 || f->kind == SF_V2) {
    for (size_t i = 0; i < orders; ++i)
      for (size_t j = 0; j < edges; ++j) sf_call(f, sf_orders[i], sf_edges[j], &h, calls);
    for (size_t i = 0; i < ordinary_orders; ++i)
      for (int j = 0; j < SF_ORDINARY; ++j)
        sf_call(f, sf_ordinary_orders[i], sf_ordinary(j), &h, calls);
  } else if (f->kind == SF_XI) {
    static const int ns[] = {-2147483647 - 1, -1, 0, 1, 2, 20, 22, 23, 100, 170, 171, 1000};
    for (size_t i = 0; i < sizeof ns / sizeof ns[0]; ++i) sf_call(f, ns[i], 0, &h, calls);
  } else {
    const int counts[] = {0, 1, 3, 5, -5};
    const int rounds = f->kind == SF_CHEBS ? 5 : 1;
    for (int r = 0; r < rounds; ++r) {
      double a = counts[r];
      for (size_t j = 0; j < edges; ++j) sf_call(f, a, sf_edges[j], &h, calls);
      for (size_t j = 0; j < orders; ++j) sf_call(f, a, sf_orders[j], &h, calls);
      for (int j = 0; j < SF_ORDINARY; ++j) sf_call(f, a, sf_ordinary(j), &h, calls);
    }
  }
  return (unsigned long long)h;
}

#endif
