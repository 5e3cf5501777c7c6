// The one Boost.Math policy of the library: every error Boost can raise is reported through errno
// (EDOM for domain errors, ERANGE for the rest) and never thrown, and double arguments are evaluated
// in double, not promoted to long double. Rounding and evaluation errors are included because their
// default is to throw, and no exception may leave an entry point.
#ifndef TARVEX_FRAME_BOOST_POLICY_H
#define TARVEX_FRAME_BOOST_POLICY_H

#include <boost/math/policies/policy.hpp>

namespace tv {

using boost_errno_policy = boost::math::policies::policy<
    boost::math::policies::domain_error<boost::math::policies::errno_on_error>,
    boost::math::policies::pole_error<boost::math::policies::errno_on_error>,
    boost::math::policies::overflow_error<boost::math::policies::errno_on_error>,
    boost::math::policies::denorm_error<boost::math::policies::errno_on_error>,
    boost::math::policies::evaluation_error<boost::math::policies::errno_on_error>,
    boost::math::policies::rounding_error<boost::math::policies::errno_on_error>,
    boost::math::policies::indeterminate_result_error<boost::math::policies::errno_on_error>,
    boost::math::policies::promote_float<false>,
    boost::math::policies::promote_double<false>>;

}  // namespace tv

#endif
