// The two Boost.Math policies of the library. Both report domain errors through errno (EDOM), and
// poles, overflows and subnormal results (ERANGE), each with Boost's documented value, and both
// evaluate double arguments in double, not promoted to long double, whose width differs by target.
// They differ in what Boost does with an evaluation error (a series that does not converge) or a
// rounding error (an order that does not fit an int), and so in where each may be used.
#ifndef TARVEX_FRAME_BOOST_POLICY_H
#define TARVEX_FRAME_BOOST_POLICY_H

#include <boost/math/policies/policy.hpp>

namespace tv {

// Evaluation and rounding errors throw. Under errno_on_error Boost answers them with its last
// iterate or even its argument (J of order 3e9 at 1 comes back as 3e9, with EDOM), where the
// special functions answer NaN with ERANGE. So this policy is used only inside a guard that turns
// the exception into that answer: guarded_boost_value (special_functions/boost_front.h) or the
// Bessel functions' own.
using boost_guarded_policy = boost::math::policies::policy<
    boost::math::policies::domain_error<boost::math::policies::errno_on_error>,
    boost::math::policies::pole_error<boost::math::policies::errno_on_error>,
    boost::math::policies::overflow_error<boost::math::policies::errno_on_error>,
    boost::math::policies::denorm_error<boost::math::policies::errno_on_error>,
    boost::math::policies::promote_float<false>,
    boost::math::policies::promote_double<false>>;

// Nothing throws: the same, with evaluation, rounding and indeterminate-result errors to errno as
// well. For calls into Boost with no guard around them (the elementary functions' sqrt1pm1, powm1,
// sin_pi, cos_pi), where an exception would leave an entry point.
using boost_errno_policy = boost::math::policies::normalise<
    boost_guarded_policy,
    boost::math::policies::evaluation_error<boost::math::policies::errno_on_error>,
    boost::math::policies::rounding_error<boost::math::policies::errno_on_error>,
    boost::math::policies::indeterminate_result_error<boost::math::policies::errno_on_error>>::type;

}  // namespace tv

#endif
