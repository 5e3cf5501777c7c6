// The machine numbers every routine of the library reads (in the style of SLATEC's D1MACH, R1MACH
// and I1MACH, the index passed by address), the IEEE special values by index and the table of 34
// mathematical constants. One table of each, here; an index outside a table gives 0. None of these
// touches errno or reports anything.
#ifndef TARVEX_MACHINE_CONSTANTS_MACHINE_CONSTANTS_H
#define TARVEX_MACHINE_CONSTANTS_MACHINE_CONSTANTS_H

namespace tv {

// 1 smallest positive normal, 2 largest finite, 3 2^-53, 4 2^-52, 5 log10(2).
double d1mach(const int *i);
// The same five in single precision (3 is 2^-24, 4 is 2^-23).
float r1mach(const int *i);
// SLATEC's sixteen integer constants; 13 and 16 are the largest exponents 127 and 1023.
int i1mach(const int *i);
// 1 +Infinity, 2 -Infinity, 3 quiet NaN, 4 quiet NaN with the sign bit set.
double d1num_value(const int *i);
// The 34 constants (sqrt 2, ..., -ln ln 2).
double dconst(const int *i);

}  // namespace tv

#endif
