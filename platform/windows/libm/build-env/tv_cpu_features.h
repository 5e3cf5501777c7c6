/* The processor features by which the math library chooses among the forms of its indirect
 * functions, as glibc's dynamic linker would on the same processor (cpu_features.c). */
#ifndef TV_CPU_FEATURES_H
#define TV_CPU_FEATURES_H
struct cpu_features
{
  int usable_AVX;
  int usable_AVX2;
  int usable_FMA;
  int usable_FMA4;
};
extern const struct cpu_features *__get_cpu_features (void);
#endif
