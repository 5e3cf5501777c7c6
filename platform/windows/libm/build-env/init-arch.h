/* The processor features that glibc's indirect functions choose by (ifunc-*.h): whether AVX, AVX2,
 * FMA and AMD's FMA4 are usable, as glibc's dynamic linker finds them (cpu_features.c). */
#ifndef TV_INIT_ARCH_H
#define TV_INIT_ARCH_H
#include <ifunc-init.h>
#include "tv_cpu_features.h"
#define CPU_FEATURE_USABLE_P(ptr, name) ((ptr)->usable_ ## name)
#endif
