#include <math-svid-compat.h>
