// The two errno conventions of the calling layers, written once for every family of functions.
//
// Special-function layer (x_name): set errno to 0, call the routine with the arguments unchanged,
// copy errno into *err. Nothing is checked, the result is not touched, nothing is reported:
//
//     TV_EXPORT double TV_CDECL x_dconst(int i, int *err) {
//       return tv::errno_to_err(err, [&] { return _dconst(i); });
//     }
//
// A _sub form whose routine returns nothing works the same way (the lambda returns void).
//
// VBA layer, entry points with the errno pattern: Info := 0; the entry point's own argument checks
// in its order, each ending the call with Info := -k and (normally) NaN; errno := 0; the routine's
// result; Info := 1 when errno is then non-zero:
//
//     TV_EXPORT double TV_STDCALL TvBesk0(const double *x, int32_t *info, const int32_t *kode) {
//       *info = 0;
//       if (*kode != 1 && *kode != 2) return tv::reject_argument(info, 3);
//       if (*x <= 0) return tv::reject_argument(info, 1);
//       return tv::errno_to_info(info, [&] { return *kode == 1 ? besk0(*x) : besk0e(*x); });
//     }
//
// Both layers compute with the x87 unit at its full precision, whatever precision the caller keeps
// (x87_precision.h), so that a Windows host gives the results of a Linux one. A routine that
// computes in double throughout, with no long double of its own, of Boost's or of the math
// library's on its way, may say so (tv::x87_use::none): on x86-64, where double arithmetic never
// touches the x87 unit, its precision cannot change such a result, and the entry point leaves it
// alone. 32-bit x86 keeps the guard for every routine.
//
// The checks stay in the entry point, written as the comparisons they are (a NaN passes X <= 0).
// An entry point that maps errno otherwise (one code for EDOM, another for the rest) calls
// tv::errno_of(...) for the routine's result and errno and sets Info itself. Entry points without
// Info call their routine directly and leave errno alone.
#ifndef TARVEX_FRAME_LAYERS_H
#define TARVEX_FRAME_LAYERS_H

#include <cerrno>
#include <cstdint>
#include <limits>
#include <type_traits>
#include <utility>

#include "x87_precision.h"

namespace tv {

// What a computation asks of the x87 unit: long double arithmetic somewhere inside it, which must
// run at 64 bits; or none at all.
enum class x87_use { long_double, none };

// The guard a computation of that kind needs: x87_extended_precision, or nothing.
struct no_x87_guard {};
template <x87_use Use>
using x87_guard_for =
#if defined(__x86_64__)
    std::conditional_t<Use == x87_use::none, no_x87_guard, x87_extended_precision>;
#else
    x87_extended_precision;
#endif

// errno := 0; r := compute(); *err := errno; returns r (or nothing when compute returns nothing).
template <x87_use Use = x87_use::long_double, typename F>
auto errno_to_err(int *err, F &&compute) -> decltype(compute()) {
  [[maybe_unused]] x87_guard_for<Use> precision;
  errno = 0;
  if constexpr (std::is_void_v<decltype(compute())>) {
    std::forward<F>(compute)();
    *err = errno;
  } else {
    auto r = std::forward<F>(compute)();
    *err = errno;
    return r;
  }
}

// A rejected VBA argument: Info := -k; the result is NaN.
inline double reject_argument(std::int32_t *info, int k) {
  *info = -k;
  return std::numeric_limits<double>::quiet_NaN();
}

// The routine's result together with the errno it left, errno cleared before the call.
template <typename R>
struct result_with_errno {
  R value;
  int error;
};

template <x87_use Use = x87_use::long_double, typename F>
auto errno_of(F &&compute) -> result_with_errno<decltype(compute())> {
  [[maybe_unused]] x87_guard_for<Use> precision;
  errno = 0;
  auto r = std::forward<F>(compute)();
  return {r, errno};
}

// errno := 0; r := compute(); Info := 1 when errno is non-zero (else Info keeps the 0 the entry
// point stored first); returns r.
template <x87_use Use = x87_use::long_double, typename F>
auto errno_to_info(std::int32_t *info, F &&compute) -> decltype(compute()) {
  auto r = errno_of<Use>(std::forward<F>(compute));
  if (r.error != 0) *info = 1;
  return r.value;
}

}  // namespace tv

#endif
