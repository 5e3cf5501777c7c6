/* The public name of a long double function (the _FloatN names are left out); the System V
 * helpers of long double pow get none (see CMakeLists.txt). */
#ifdef TV_NO_ALIASES
# define libm_alias_ldouble(from, to)
#else
# define libm_alias_ldouble(from, to) strong_alias (from ## l, to ## l)
#endif
#define libm_alias_ldouble_other(from, to)
#define libm_alias_ldouble_r(from, to, r) strong_alias (from ## l ## r, to ## l ## r)
