/* The __*_finite names are compatibility symbols of glibc: none here. */
#define libm_alias_finite(from, to)
