// Numbers whose exponent has no bounds, for integrals whose sums overflow at the data's own scale
// (pchip.h): `unbounded`, which rounds every step to 53 bits as double arithmetic does, and
// `twofold`, which keeps about 106 bits, the reference that tells how far from the integral a value
// lies. Neither overflows, and neither falls into the subnormals however far apart in scale the
// data's pieces lie.
#ifndef TARVEX_INTERPOLATION_PCHIP_UNBOUNDED_H
#define TARVEX_INTERPOLATION_PCHIP_UNBOUNDED_H

#include "error_free.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <utility>

namespace tv {

namespace unbounded_detail {

constexpr std::uint64_t exponent_bits = 0x7FF0000000000000u;

// The biased exponent field of v: 0 for 0 and the subnormals, 0x7FF for infinities and NaN.
inline int exponent_field(double v) {
  std::uint64_t b;
  std::memcpy(&b, &v, sizeof b);
  return static_cast<int>((b & exponent_bits) >> 52);
}

// 2^k for k in -1022..1023, exactly.
inline double power_of_two(int k) {
  const std::uint64_t b = static_cast<std::uint64_t>(k + 1023) << 52;
  double v;
  std::memcpy(&v, &b, sizeof v);
  return v;
}

// v * 2^k, exactly where that is a normal double, in steps whose powers of two lie in the range.
inline double times_power_of_two(double v, int k) {
  for (; k > 1000; k -= 1000) v *= 0x1p1000;
  for (; k < -1000; k += 1000) v *= 0x1p-1000;
  return v * power_of_two(k);
}

}  // namespace unbounded_detail

// m * 2^e with m 0 or of magnitude in [0.5, 1). Products of such significands (in [0.25, 1)),
// quotients (in (0.5, 2)) and sums of aligned ones (multiples of 2^-117 below 2) are normal
// doubles, and so round exactly as the same operation would with an exponent of any size.
class unbounded {
 public:
  unbounded(double v) : unbounded(v, 0) {}
  friend unbounded operator+(unbounded a, unbounded b) {
    // An infinity or NaN, and the sign of a zero sum, are the doubles' own.
    if (!std::isfinite(a.m_) || !std::isfinite(b.m_)) return unbounded(a.m_ + b.m_);
    if (b.m_ == 0.0) return a.m_ == 0.0 ? unbounded(a.m_ + b.m_) : a;
    if (a.m_ == 0.0) return b;
    if (a.e_ < b.e_) std::swap(a, b);
    // A number more than 2^64 times smaller than a lies below half the spacing of the doubles
    // next to a on either side: the sum rounds to a.
    const int shift = b.e_ - a.e_;
    if (shift < -64) return a;
    return unbounded(a.m_ + b.m_ * unbounded_detail::power_of_two(shift), a.e_);
  }
  friend unbounded operator-(unbounded a, unbounded b) {
    b.m_ = -b.m_;
    return a + b;
  }
  friend unbounded operator*(unbounded a, unbounded b) {
    return unbounded(a.m_ * b.m_, a.e_ + b.e_);
  }
  friend unbounded operator/(unbounded a, unbounded b) {
    return unbounded(a.m_ / b.m_, a.e_ - b.e_);
  }
  // The nearest double: an infinity of the sign beyond the range, a subnormal or 0 below it.
  double value() const {
    using unbounded_detail::power_of_two;
    // Powers of two are made only within the range, where they are exact, and only the last
    // product rounds: into the subnormals below 2^-1022.
    if (m_ == 0.0) return m_;
    if (e_ > 1024) return std::copysign(HUGE_VAL, m_);
    if (e_ > 1000) return m_ * power_of_two(e_ - 1000) * 0x1p1000;
    if (e_ >= -1021) return m_ * power_of_two(e_);
    if (e_ < -1074) return m_ * 0.0;
    return m_ * power_of_two(e_ + 1022) * 0x1p-1022;
  }
  double significand() const { return m_; }
  int exponent() const { return e_; }

 private:
  friend class twofold;
  unbounded(double m, int e) {
    const int field = unbounded_detail::exponent_field(m);
    if (field == 0) {  // 0, or a subnormal of the data
      m_ = std::frexp(m, &e_);
      if (m_ != 0.0) e_ += e;
    } else if (field == 0x7FF) {  // an infinity or NaN (a quotient by a length 0 of unordered data)
      m_ = m;
      e_ = 0;
    } else {  // scaled into [0.5, 1), the difference going to e
      m_ = unbounded_detail::times_power_of_two(m, 1022 - field);
      e_ = e + field - 1022;
    }
  }
  double m_;
  int e_;
};

// (hi + lo) * 2^e with hi 0 or of magnitude in [0.5, 1) and lo at most half a unit in the last
// place of hi: about 106 bits, formed with the error-free sums and products of doubles (Knuth's
// two-sum, Dekker's split product; error_free.h), which keep what each step of double arithmetic
// drops. The data are finite here.
class twofold {
 public:
  twofold(double v) : twofold(v, 0.0, 0) {}
  explicit twofold(const unbounded &u) : twofold(u.significand(), 0.0, u.exponent()) {}
  friend twofold operator+(twofold a, twofold b) {
    if (b.hi_ == 0.0) return a;
    if (a.hi_ == 0.0) return b;
    if (a.e_ < b.e_) std::swap(a, b);
    const int shift = b.e_ - a.e_;
    if (shift < -120) return a;  // below a's last bit of 106
    const double scale = unbounded_detail::power_of_two(shift);
    const double_pair s = two_sum(a.hi_, b.hi_ * scale);
    const double_pair t = two_sum(a.lo_, b.lo_ * scale);
    double_pair r = quick_two_sum(s.hi, s.lo + t.hi);
    r = quick_two_sum(r.hi, r.lo + t.lo);
    return twofold(r.hi, r.lo, a.e_);
  }
  friend twofold operator-(twofold a, twofold b) {
    b.hi_ = -b.hi_;
    b.lo_ = -b.lo_;
    return a + b;
  }
  friend twofold operator*(twofold a, twofold b) {
    const double_pair p = two_product(a.hi_, b.hi_);
    const double_pair r = quick_two_sum(p.hi, p.lo + (a.hi_ * b.lo_ + a.lo_ * b.hi_));
    return twofold(r.hi, r.lo, a.e_ + b.e_);
  }
  friend twofold operator/(twofold a, twofold b) {
    // Long division by the leading double: three quotient digits, the remainders formed exactly.
    const double_pair divisor{b.hi_, b.lo_};
    double_pair rest{a.hi_, a.lo_};
    double q[3];
    for (double &digit : q) {
      digit = rest.hi / divisor.hi;
      const double_pair p = two_product(divisor.hi, digit);
      const double_pair s = two_sum(rest.hi, -p.hi);
      rest = quick_two_sum(s.hi, s.lo + (rest.lo - p.lo - divisor.lo * digit));
    }
    const double_pair r = quick_two_sum(q[0], q[1]);
    const double_pair t = two_sum(r.hi, q[2]);
    const double_pair u = quick_two_sum(t.hi, t.lo + r.lo);
    return twofold(u.hi, u.lo, a.e_ - b.e_);
  }
  // The double nearest this number: an infinity of its sign beyond the range, a subnormal or 0
  // below it.
  double value() const { return unbounded(hi_ + lo_, e_).value(); }
  // True when v lies among the doubles no farther from this number than a or b does (the farther
  // of them counting), or 4 units in the last place more: between the doubles nearest this number
  // less and plus that distance.
  bool within_distances(double v, twofold a, twofold b) const {
    const twofold da = magnitude(*this - a), db = magnitude(*this - b);
    const int last_place = hi_ == 0.0 ? -1074 : std::min(std::max(e_ - 53, -1074), 971);
    const twofold reach = (da.less_than(db) ? db : da) + twofold(0.5, 0.0, last_place + 3);
    return (*this - reach).value() <= v && v <= (*this + reach).value();
  }

 private:
  static twofold magnitude(twofold v) { return v.negative() ? twofold(0.0) - v : v; }
  bool negative() const { return hi_ < 0.0; }
  bool less_than(twofold b) const { return (*this - b).negative(); }

  twofold(double hi, double lo, int e) {
    if (hi == 0.0) {
      hi_ = lo;
      lo_ = 0.0;
    } else {
      hi_ = hi;
      lo_ = lo;
    }
    if (hi_ == 0.0) {
      e_ = 0;
      return;
    }
    // hi scaled into [0.5, 1) and lo with it, the difference going to e; a subnormal of the data
    // is brought into the normal range first.
    int k = 0;
    if (unbounded_detail::exponent_field(hi_) == 0) {
      hi_ *= 0x1p600;
      lo_ *= 0x1p600;
      k = -600;
    }
    const int shift = 1022 - unbounded_detail::exponent_field(hi_);
    hi_ = unbounded_detail::times_power_of_two(hi_, shift);
    lo_ = unbounded_detail::times_power_of_two(lo_, shift);
    e_ = e + k - shift;
  }
  double hi_, lo_;
  int e_;
};

// at_scale, a value formed at one power-of-two scale, where it lies as near the same value formed
// in twofold numbers, precise(), as the formulas' own roundings take them: as near as w, what they
// give with an unbounded exponent, or as `given`, what they give with doubles at the data's own
// scale where that is finite (it rounds into the subnormals where the data do), give or take 4
// units in the last place. At the scale every step rounds as at the data's own scale but for
// numbers that fall into the subnormals there, so such a value differs from the formulas only by
// roundings that went another way or by losses that weigh nothing: it is as right as they are, and
// keeps its bits. w otherwise, where a piece was lost at the scale (0 for an integral near the
// largest double, a finite value for one beyond the range, digits gone in the subnormals).
template <typename Precise>
double nearer(double at_scale, const unbounded &w, Precise precise, double given = HUGE_VAL) {
  const double wv = w.value();
  if (at_scale == wv && std::signbit(at_scale) == std::signbit(wv)) return at_scale;
  if (!std::isfinite(at_scale)) return wv;
  const twofold reference = precise();
  const twofold own = std::isfinite(given) ? twofold(given) : twofold(w);
  return reference.within_distances(at_scale, twofold(w), own) ? at_scale : wv;
}

}  // namespace tv

#endif
