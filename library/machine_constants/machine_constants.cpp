// The constant tables. Every value is written as a literal: the nearest double (or float) to the
// constant, never recomputed at run time, where a fresh 1/log(10) or sqrt(pi) would miss it by one
// unit in the last place.
#include "machine_constants.h"

#include <cstdint>
#include <cstring>

namespace tv {

namespace {

const double d1mach_table[5] = {
    2.2250738585072014e-308,  // smallest positive normal number
    1.7976931348623157e+308,  // largest finite number
    1.1102230246251565e-16,   // 2^-53, the smallest relative spacing
    2.220446049250313e-16,    // 2^-52, the largest relative spacing
    0.3010299956639812,       // log10(2)
};

const float r1mach_table[5] = {
    1.1754943508222875e-38f,  // smallest positive normal number
    3.4028234663852886e+38f,  // largest finite number
    5.960464477539063e-08f,   // 2^-24
    1.1920928955078125e-07f,  // 2^-23
    0.3010300099849701f,      // log10(2) rounded to single precision
};

// SLATEC's numbering. The largest exponents (13, 16) follow SLATEC's convention (127, 1023), one
// less than the maxexponent that LAPACK's slamch/dlamch give for 'L'.
const int i1mach_table[16] = {
    5,           //  1 standard input unit
    6,           //  2 standard output unit
    0,           //  3 punch unit
    0,           //  4 error-message unit
    32,          //  5 bits per integer
    4,           //  6 characters per integer
    2,           //  7 integer base
    31,          //  8 integer digits
    2147483647,  //  9 largest integer
    2,           // 10 floating-point base
    24,          // 11 single-precision digits
    -125,        // 12 single-precision smallest exponent
    127,         // 13 single-precision largest exponent
    53,          // 14 double-precision digits
    -1021,       // 15 double-precision smallest exponent
    1023,        // 16 double-precision largest exponent
};

// Bit patterns, so that the NaNs carry exactly this payload and sign.
const std::uint64_t d1num_bits[4] = {
    0x7FF0000000000000ULL,  // +Infinity
    0xFFF0000000000000ULL,  // -Infinity
    0x7FF8000000000000ULL,  // quiet NaN
    0xFFF8000000000000ULL,  // quiet NaN with the sign bit set
};

const double dconst_table[34] = {
    1.4142135623730951,    //  1 sqrt(2)
    1.7320508075688772,    //  2 sqrt(3)
    2.23606797749979,      //  3 sqrt(5)
    3.1622776601683795,    //  4 sqrt(10)
    1.2599210498948732,    //  5 cbrt(2)
    1.4422495703074083,    //  6 cbrt(3)
    1.189207115002721,     //  7 2^(1/4)
    0.6931471805599453,    //  8 ln 2
    1.0986122886681098,    //  9 ln 3
    2.302585092994046,     // 10 ln 10
    1.4426950408889634,    // 11 log2 e
    0.4342944819032518,    // 12 log10 e
    3.141592653589793,     // 13 pi
    0.017453292519943295,  // 14 pi/180
    0.3183098861837907,    // 15 1/pi
    9.869604401089358,     // 16 pi^2
    1.772453850905516,     // 17 sqrt(pi)
    2.6789385347077475,    // 18 Gamma(1/3)
    1.3541179394264005,    // 19 Gamma(2/3)
    2.718281828459045,     // 20 e
    0.36787944117144233,   // 21 1/e
    7.38905609893065,      // 22 e^2
    0.5772156649015329,    // 23 Euler's constant
    1.1447298858494002,    // 24 ln pi
    1.618033988749895,     // 25 golden ratio phi
    1.781072417990198,     // 26 e^gamma
    2.1932800507380152,    // 27 e^(pi/4)
    0.8414709848078965,    // 28 sin 1
    0.5403023058681398,    // 29 cos 1
    0.9375482543158438,    // 30
    1.2020569031595942,    // 31 zeta(3)
    0.48121182505960347,   // 32 ln phi
    2.0780869212350277,    // 33 1/ln phi
    0.36651292058166435,   // 34 -ln(ln 2)
};

// Entry *i (counted from 1) of a table of n values, or 0 outside it.
template <typename T, int N>
T entry(const T (&table)[N], const int *i) {
  return *i >= 1 && *i <= N ? table[*i - 1] : T(0);
}

}  // namespace

double d1mach(const int *i) { return entry(d1mach_table, i); }

float r1mach(const int *i) { return entry(r1mach_table, i); }

int i1mach(const int *i) { return entry(i1mach_table, i); }

double d1num_value(const int *i) {
  const std::uint64_t bits = entry(d1num_bits, i);  // 0 is the bit pattern of +0.0
  double value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

double dconst(const int *i) { return entry(dconst_table, i); }

}  // namespace tv
