/* The public name of a float function (the _FloatN names are left out); the System V
 * helpers of long double pow get none (see CMakeLists.txt). */
#ifdef TV_NO_ALIASES
# define libm_alias_float(from, to)
#else
# define libm_alias_float(from, to) strong_alias (from ## f, to ## f)
#endif
#define libm_alias_float_other(from, to)
#define libm_alias_float_r(from, to, r) strong_alias (from ## f ## r, to ## f ## r)
