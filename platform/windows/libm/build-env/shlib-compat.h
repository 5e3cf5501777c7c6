/* Every compatibility case of glibc's x86-64 libm applies: its first version, 2.2.5, comes before
 * each of them. */
#define SHLIB_COMPAT(lib, introduced, obsoleted) 1
