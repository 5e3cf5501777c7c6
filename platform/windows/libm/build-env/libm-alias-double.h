/* The public name of a double function (the _FloatN names are left out); the System V
 * helpers of long double pow get none (see CMakeLists.txt). */
#ifdef TV_NO_ALIASES
# define libm_alias_double(from, to)
#else
# define libm_alias_double(from, to) strong_alias (from, to)
#endif
#define libm_alias_double_other(from, to)
#define libm_alias_double_r(from, to, r) strong_alias (from ## r, to ## r)
