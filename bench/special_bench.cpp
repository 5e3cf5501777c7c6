// Special functions: the x_ entry points beside Boost.Math called directly with the library's
// policy (errors through errno, evaluation in double), so that a ratio shows what the front end
// adds to Boost's own work: the argument rules, the narrowing test and errno. Each iteration takes
// the next of 64 ordinary arguments, the same for both.
//
// K of the order one million at arguments up to 700 is beyond the range of doubles; Boost finds
// the infinity by its recurrence over every order below, some milliseconds a call, where the
// library knows it at once: that row stands beside K of an ordinary order.
//
// A program that calls a Bessel function of Boost for one literal order only lets the compiler
// specialise Boost's code for that order; the library's one copy serves every order, as would a
// program's that uses several. The Bessel functions of order 0 and 1 are therefore timed against
// both: Boost with the literal order, and Boost with the order read from memory.
#include <boost/math/special_functions/bessel.hpp>
#include <boost/math/special_functions/digamma.hpp>
#include <boost/math/special_functions/ellint_1.hpp>
#include <boost/math/special_functions/ellint_2.hpp>
#include <boost/math/special_functions/expint.hpp>

#include <cmath>
#include <string>
#include <vector>

#include "boost_policy.h"
#include "ratio_table.h"
#include "tarvex.h"

namespace {

using policy = tv::boost_guarded_policy;

// 64 arguments spread over [lo, hi].
std::vector<double> arguments(double lo, double hi) {
  std::vector<double> x(64);
  for (int i = 0; i < 64; ++i) x[i] = lo + (hi - lo) * ((i * 37) % 64 + 0.5) / 64;
  return x;
}

template <class F>
void time_calls(benchmark::State &state, double lo, double hi, F f) {
  const std::vector<double> x = arguments(lo, hi);
  unsigned i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(f(x[i++ & 63]));
}

struct function {
  const char *name;
  double lo, hi;
  double (*ours)(double);
  double (*boost)(double);
  double (*boost_run_time_order)(double) = nullptr;
};

int err;
// Orders read from memory, so that the compiler cannot specialise Boost's code for one of them.
volatile double order = 2.5, large_order = 1e6;
volatile int zero = 0, one = 1;

const function functions[] = {
    {"besj0 on (0, 20)", 0, 20, [](double x) { return x_besj0(x, &err); },
     [](double x) { return boost::math::cyl_bessel_j(0, x, policy()); },
     [](double x) { return boost::math::cyl_bessel_j(int(zero), x, policy()); }},
    {"besy1 on (0, 20)", 0, 20, [](double x) { return x_besy1(x, &err); },
     [](double x) { return boost::math::cyl_neumann(1, x, policy()); },
     [](double x) { return boost::math::cyl_neumann(int(one), x, policy()); }},
    {"besi0 on (0, 20)", 0, 20, [](double x) { return x_besi0(x, &err); },
     [](double x) { return boost::math::cyl_bessel_i(0, x, policy()); },
     [](double x) { return boost::math::cyl_bessel_i(int(zero), x, policy()); }},
    {"besk1 on (0, 20)", 0, 20, [](double x) { return x_besk1(x, &err); },
     [](double x) { return boost::math::cyl_bessel_k(1, x, policy()); },
     [](double x) { return boost::math::cyl_bessel_k(int(one), x, policy()); }},
    {"besjnu(2.5, x) on (0, 20)", 0, 20, [](double x) { return x_besjnu(order, x, &err); },
     [](double x) { return boost::math::cyl_bessel_j(double(order), x, policy()); }},
    {"besknu(2.5, x) on (0, 20)", 0, 20, [](double x) { return x_besknu(order, x, &err); },
     [](double x) { return boost::math::cyl_bessel_k(double(order), x, policy()); }},
    {"besknu(1e6, x) on (600, 700)", 600, 700,
     [](double x) { return x_besknu(large_order, x, &err); },
     [](double x) { return boost::math::cyl_bessel_k(double(large_order), x, policy()); }},
    {"ei on (-10, 10)", -10, 10, [](double x) { return x_ei(x, &err); },
     [](double x) { return boost::math::expint(x, policy()); }},
    {"e1 on (0, 10)", 0, 10, [](double x) { return x_e1(x, &err); },
     [](double x) { return -boost::math::expint(-x, policy()); }},
    {"li on (0, 100)", 0, 100, [](double x) { return x_li(x, &err); },
     [](double x) { return boost::math::expint(std::log(x), policy()); }},
    {"digamma on (0, 50)", 0, 50, [](double x) { return x_digamma(x, &err); },
     [](double x) { return boost::math::digamma(x, policy()); }},
    {"celli1 on (-1, 1)", -1, 1, [](double x) { return x_celli1(x, &err); },
     [](double x) { return boost::math::ellint_1(x, policy()); }},
    {"celli2 on (-1, 1)", -1, 1, [](double x) { return x_celli2(x, &err); },
     [](double x) { return boost::math::ellint_2(x, policy()); }},
};

}  // namespace

int main(int argc, char **argv) {
  for (const function &f : functions) {
    tv_bench::add(std::string("x_") + f.name, "tarvex", time_calls<double (*)(double)>, f.lo, f.hi,
                  f.ours);
    tv_bench::add(std::string("x_") + f.name, "boost", time_calls<double (*)(double)>, f.lo, f.hi,
                  f.boost);
    if (f.boost_run_time_order != nullptr)
      tv_bench::add(std::string("x_") + f.name, "boost, order from memory",
                    time_calls<double (*)(double)>, f.lo, f.hi, f.boost_run_time_order);
  }
  return tv_bench::run(argc, argv, "special functions");
}
