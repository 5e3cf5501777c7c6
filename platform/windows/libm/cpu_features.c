/* The processor features by which the math library chooses among the forms of glibc's indirect
 * functions, decided as glibc's dynamic linker decides them on the same processor, so that a
 * Windows process computes with the form a Linux process takes there: AVX is usable when the
 * processor has it and the system saves its registers (XCR0 holds the SSE and AVX states); AVX2,
 * FMA and FMA4 when the processor has them and AVX is usable. glibc's tunable
 * GLIBC_TUNABLES=glibc.cpu.hwcaps=-AVX2,-FMA,... masks features as it does on Linux (only those
 * four names count here): the tests take it to run the plain forms on any processor. */
#include <cpuid.h>
#include <stdlib.h>
#include <string.h>

#include "tv_cpu_features.h"

static struct cpu_features features;
/* Found on first use: the constructors that choose the functions' forms run before any other
 * code of the module, and each one asks. Two threads that ask first at once find the same. */
static volatile int features_known;

static void
mask_by_tunables (struct cpu_features *f)
{
  const char *tunables = getenv ("GLIBC_TUNABLES");
  const char *key = "glibc.cpu.hwcaps=";
  const char *p = tunables ? strstr (tunables, key) : NULL;
  if (p == NULL)
    return;
  p += strlen (key);
  /* A comma-separated list up to the next tunable (a colon) or the end. */
  while (*p != '\0' && *p != ':')
    {
      size_t n = strcspn (p, ",:");
      if (n > 1 && p[0] == '-')
        {
          const char *name = p + 1;
          size_t len = n - 1;
          if (len == 3 && strncmp (name, "AVX", 3) == 0)
            f->usable_AVX = 0;
          else if (len == 4 && strncmp (name, "AVX2", 4) == 0)
            f->usable_AVX2 = 0;
          else if (len == 3 && strncmp (name, "FMA", 3) == 0)
            f->usable_FMA = 0;
          else if (len == 4 && strncmp (name, "FMA4", 4) == 0)
            f->usable_FMA4 = 0;
        }
      p += n;
      if (*p == ',')
        p++;
    }
}

static void
detect (struct cpu_features *f)
{
  unsigned int eax, ebx, ecx, edx;
  memset (f, 0, sizeof *f);
  if (!__get_cpuid (1, &eax, &ebx, &ecx, &edx))
    return;
  const int has_fma = (ecx & bit_FMA) != 0;
  if ((ecx & bit_AVX) && (ecx & bit_OSXSAVE))
    {
      unsigned int xcr0_low, xcr0_high;
      __asm__ ("xgetbv" : "=a" (xcr0_low), "=d" (xcr0_high) : "c" (0));
      f->usable_AVX = (xcr0_low & 6) == 6;
    }
  if (!f->usable_AVX)
    return;
  f->usable_FMA = has_fma;
  if (__get_cpuid_count (7, 0, &eax, &ebx, &ecx, &edx))
    f->usable_AVX2 = (ebx & bit_AVX2) != 0;
  if (__get_cpuid (0x80000001, &eax, &ebx, &ecx, &edx))
    f->usable_FMA4 = (ecx & bit_FMA4) != 0;
}

const struct cpu_features *
__get_cpu_features (void)
{
  if (!features_known)
    {
      detect (&features);
      mask_by_tunables (&features);
      features_known = 1;
    }
  return &features;
}
