// Counted texts made at compile time: the form in which Excel takes a text (the first unit holds
// the count), from a UTF-16 literal, so that no count is written by hand.
#ifndef TARVEX_ADDIN_COUNTED_TEXT_H
#define TARVEX_ADDIN_COUNTED_TEXT_H

#include <cstddef>

#include "xlcall.h"

namespace tv::addin {

// A counted text made from a string literal at compile time: count, units, terminating 0.
template <std::size_t N>
struct counted_literal {
  XCHAR units[N + 1];
};
template <std::size_t N>
constexpr counted_literal<N> make_counted(const char16_t (&s)[N]) {
  static_assert(N - 1 <= 0xFFFF, "a counted text holds at most 65535 units");
  counted_literal<N> c{};
  c.units[0] = XCHAR(N - 1);
  for (std::size_t i = 0; i + 1 < N; ++i) c.units[i + 1] = s[i];
  c.units[N] = 0;
  return c;
}

}  // namespace tv::addin

// The counted form of a UTF-16 literal, in static storage: TV_COUNTED(u"602").
#define TV_COUNTED(literal)                                                       \
  ([]() -> const XCHAR * {                                                        \
    static constexpr auto counted_ = ::tv::addin::make_counted(literal);          \
    return counted_.units;                                                        \
  }())

#endif
