/* The complex functions of the math library, called from C (libm_calls.c). */
#ifndef TARVEX_TESTS_LIBM_CALLS_H
#define TARVEX_TESTS_LIBM_CALLS_H

#ifdef __cplusplus
extern "C" {
#endif

/* A function of one complex argument by its name (csqrt ... cproj); 0 for an unknown name. */
int tvm_complex(const char *name, const double z[2], double r[2]);
void tvm_cpow(const double z[2], const double w[2], double r[2]);
/* cabs or carg; 0 for another name. */
int tvm_complex_real(const char *name, const double z[2], double *r);

#ifdef __cplusplus
}
#endif

#endif
