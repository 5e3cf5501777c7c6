/* The complex functions of the math library for libm_test.cpp, which C++ cannot call: each by its
 * name, over pairs of doubles (real part first, the layout of a C99 double complex). */
#include <complex.h>
#include <string.h>

#include "libm_calls.h"

struct complex_function
{
  const char *name;
  double complex (*f) (double complex);
};

static const struct complex_function complex_functions[] = {
  {"csqrt", csqrt}, {"cexp", cexp}, {"clog", clog}, {"ccos", ccos}, {"csin", csin},
  {"ctan", ctan}, {"cacos", cacos}, {"casin", casin}, {"catan", catan}, {"ccosh", ccosh},
  {"csinh", csinh}, {"ctanh", ctanh}, {"cacosh", cacosh}, {"casinh", casinh},
  {"catanh", catanh}, {"cproj", cproj},
};

static double complex
from_pair (const double z[2])
{
  double complex w;
  memcpy (&w, z, sizeof w);
  return w;
}

static void
to_pair (double complex w, double r[2])
{
  memcpy (r, &w, sizeof w);
}

int
tvm_complex (const char *name, const double z[2], double r[2])
{
  for (size_t i = 0; i < sizeof complex_functions / sizeof complex_functions[0]; i++)
    if (strcmp (complex_functions[i].name, name) == 0)
      {
        to_pair (complex_functions[i].f (from_pair (z)), r);
        return 1;
      }
  return 0;
}

void
tvm_cpow (const double z[2], const double w[2], double r[2])
{
  to_pair (cpow (from_pair (z), from_pair (w)), r);
}

int
tvm_complex_real (const char *name, const double z[2], double *r)
{
  if (strcmp (name, "cabs") == 0)
    *r = cabs (from_pair (z));
  else if (strcmp (name, "carg") == 0)
    *r = carg (from_pair (z));
  else
    return 0;
  return 1;
}
