// DPMPAR: MINPACK's machine constants, with the decimal values MINPACK publishes for IEEE double
// precision. They are not the exact limits: entry 1 lies 19647 units in the last place above
// 2^-52, and the routines that use it (their tests against the precision) depend on that value.
#include "minpack.h"

namespace tv {

namespace {

const double dpmpar_table[3] = {
    2.22044604926e-16,   // machine precision
    2.22507385852e-308,  // smallest magnitude
    1.79769313485e+308,  // largest magnitude
};

}  // namespace

double DPMPAR(const int *i) { return dpmpar_table[*i - 1]; }

}  // namespace tv
