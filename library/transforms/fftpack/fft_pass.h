// How the fixed-radix kernels walk their data. A pass of radix P works group by group: in group k
// it reads P sequences of IDO elements and writes P others, each a row of its buffer with the
// buffer's stride. A kernel says what it computes for the real first column of a group (the first
// column), for a complex column pair (I-1, I), I = 3, 5, ..., IDO (the column pairs), and for the
// real last column of an even IDO (the last column), each written once for a double and for an
// fft_pair; fft_pass runs it over the groups, two columns or two groups at a time on the lanes of
// an fft_pair.
#ifndef TARVEX_TRANSFORMS_FFTPACK_FFT_PASS_H
#define TARVEX_TRANSFORMS_FFTPACK_FFT_PASS_H

#include <cstddef>
#include <cstring>
#include <type_traits>
#include <utility>

#include "fft_views.h"

#if defined(__AVX__)
#include <immintrin.h>
#endif

TV_FFT_BEGIN

// Every helper below is forced inline: in a unit that compiles many passes the compiler would
// otherwise reach its growth limit and call some of them out of line, at several times the cost.
#define TV_FFT_INLINE __attribute__((always_inline))

// Two doubles that one instruction adds, subtracts or multiplies (SSE2 on x86; GCC's generic
// vector code elsewhere). Each lane is rounded as the same operation on a double would be, so a
// kernel written once for both types gives the same bits on one lane or on two.
typedef double fft_pair __attribute__((vector_size(16)));

#if defined(__AVX__)
// Four doubles on the lanes of one AVX register (the AVX copy, fft_isa.h), for four columns at a
// time; rounded lane by lane as fft_pair is.
typedef double fft_quad __attribute__((vector_size(32)));
#endif

// A complex value: the element at column I-1 and the one at I.
template <typename T>
struct fft_cx {
  T re, im;
};

// The twiddle rotations of the column pairs: by the negative angle in the forward kernels, the
// positive one in the backward kernels, each product formed as the published routines form it.
template <typename T>
TV_FFT_INLINE inline fft_cx<T> fft_rotate_back(fft_cx<T> w, fft_cx<T> c) {
  return {w.re * c.re + w.im * c.im, w.re * c.im - w.im * c.re};
}
template <typename T>
TV_FFT_INLINE inline fft_cx<T> fft_rotate(fft_cx<T> w, fft_cx<T> c) {
  return {w.re * c.re - w.im * c.im, w.re * c.im + w.im * c.re};
}

// The stride of a buffer: 1, known to the compiler, or any.
struct fft_unit_stride {
  TV_FFT_INLINE static constexpr std::ptrdiff_t value() { return 1; }
};
struct fft_any_stride {
  std::ptrdiff_t in;
  TV_FFT_INLINE std::ptrdiff_t value() const { return in; }
};

// The forward transform's normalisation, n >= 2: position 1 and, for even n, position n times
// `ends`; the other even positions (cosine terms) times `even`, the odd ones (sine terms) times
// `odd`. The last forward pass can apply it as it stores (fft_rows_scaled).
struct fft_scale {
  double ends, even, odd;
  int n;
};

// Where the rows of a pass lie: input row j of group 1 at in[j-1], each further group in_group
// elements on; the output rows likewise; twiddle block j at tw[j-1] (stride 1, as in the save
// array).
template <int P>
struct fft_pass_rows {
  const double *in[P];
  std::ptrdiff_t in_group;
  double *out[P];
  std::ptrdiff_t out_group;
  const double *tw[P - 1];
  const fft_scale *scale;  // the normalisation to apply as the pass stores, or null
};

// The rows of a forward pass, CC(IDO, L1, P) into CH(IDO, P, L1), and of a backward pass,
// CC(IDO, P, L1) into CH(IDO, L1, P); tw: the pass's P-1 twiddle blocks.
template <int P>
TV_FFT_INLINE inline fft_pass_rows<P> fft_forward_rows(
    const fft_view3<const double> &CC, const fft_view3<double> &CH,
    const double *const (&tw)[P - 1], const fft_scale *scale = nullptr) {
  fft_pass_rows<P> rows;  // every member set below (zeroing it first costs a string store)
  rows.scale = scale;
  rows.in_group = CC.step(0, 1, 0);
  rows.out_group = CH.step(0, 0, 1);
  for (int j = 1; j <= P; ++j) {
    rows.in[j - 1] = &CC(1, 1, j);
    rows.out[j - 1] = &CH(1, j, 1);
    if (j < P) rows.tw[j - 1] = tw[j - 1];
  }
  return rows;
}
template <int P>
fft_pass_rows<P> fft_backward_rows(const fft_view3<const double> &CC, const fft_view3<double> &CH,
                                   const double *const (&tw)[P - 1]) {
  fft_pass_rows<P> rows;  // every member set below (zeroing it first costs a string store)
  rows.scale = nullptr;
  rows.in_group = CC.step(0, 0, 1);
  rows.out_group = CH.step(0, 1, 0);
  for (int j = 1; j <= P; ++j) {
    rows.in[j - 1] = &CC(1, j, 1);
    rows.out[j - 1] = &CH(1, 1, j);
    if (j < P) rows.tw[j - 1] = tw[j - 1];
  }
  return rows;
}

// What the second lane of an fft_pair holds: the column two on (I+2, or IC-2 at a mirror; only
// with stride 1), or the same column of the next group.
enum class fft_lanes { columns, groups };

// The rows of group k as a kernel reads and writes them: T = double, or fft_pair with lanes L,
// or (AVX copy, stride 1) fft_quad with lanes columns, whose four lanes hold the columns I, I+4,
// I+2 and I+6 (or IC, IC-4, IC-2, IC-6 at a mirror): the order in which one unpacking separates
// the real and imaginary parts of four consecutive complex values, and restores them.
// Element positions are 1-based; a complex value at column I is the pair (I-1, I).
template <typename T, fft_lanes L, int P, typename S>
class fft_rows {
  static constexpr bool pair = std::is_same_v<T, fft_pair>;
#if defined(__AVX__)
  static constexpr bool quad = std::is_same_v<T, fft_quad>;
#endif
  static constexpr bool by_group = L == fft_lanes::groups;

 public:
  fft_rows(const fft_pass_rows<P> &rows, int k, S sin, S sout)
      : rows_(rows), in_at_((k - 1) * rows.in_group), out_at_((k - 1) * rows.out_group),
        sin_(sin), sout_(sout) {}

  // Element I of input row j; stores v at element I of output row j.
  TV_FFT_INLINE T at(int j, int i) const {
    const double *p = input(j, i - 1);
    if constexpr (pair)
      return fft_pair{p[0], p[rows_.in_group]};
    else
      return p[0];
  }
  TV_FFT_INLINE void set(int j, int i, T v) const {
    double *p = output(j, i - 1);
    if constexpr (pair) {
      p[0] = v[0];
      p[rows_.out_group] = v[1];
    } else {
      p[0] = v;
    }
  }

  // The complex value at column I of input row j, at the mirror IC = IDO+2-I of a column I, and
  // the twiddle (WA_j(I-2), WA_j(I-1)) of column I.
  TV_FFT_INLINE fft_cx<T> in(int j, int i) const {
    return load(input(j, i - 2), sin_.value(), 2, rows_.in_group);
  }
  TV_FFT_INLINE fft_cx<T> in_mirror(int j, int ic) const {
    return load(input(j, ic - 2), sin_.value(), -2, rows_.in_group);
  }
  TV_FFT_INLINE fft_cx<T> twiddle(int j, int i) const {
    return load(rows_.tw[j - 1] + (i - 3), 1, 2, 0);
  }
  // Stores v at column I of output row j, or at the mirror IC of a column I.
  TV_FFT_INLINE void out(int j, int i, fft_cx<T> v) const {
    store(output(j, i - 2), sout_.value(), 2, rows_.out_group, v);
  }
  TV_FFT_INLINE void out_mirror(int j, int ic, fft_cx<T> v) const {
    store(output(j, ic - 2), sout_.value(), -2, rows_.out_group, v);
  }

 private:
  TV_FFT_INLINE const double *input(int j, int at) const {
    return rows_.in[j - 1] + in_at_ + at * sin_.value();
  }
  TV_FFT_INLINE double *output(int j, int at) const {
    return rows_.out[j - 1] + out_at_ + at * sout_.value();
  }

  // A complex value at p (re) and p + s (im); the second lane `column` elements on when the lanes
  // are columns (s = 1), `group` elements on when they are groups.
  TV_FFT_INLINE static fft_cx<T> load(const double *p, std::ptrdiff_t s, int column,
                                      std::ptrdiff_t group) {
#if defined(__AVX__)
    if constexpr (quad) return load_quad(p, column);
    else
#endif
    if constexpr (!pair) {
      return {p[0], p[s]};
    } else if constexpr (by_group) {
      return {fft_pair{p[0], p[group]}, fft_pair{p[s], p[s + group]}};
    } else {
      fft_pair a, b;  // (re, im) of each column
      std::memcpy(&a, p, sizeof a);
      std::memcpy(&b, p + column, sizeof b);
      return {fft_pair{a[0], b[0]}, fft_pair{a[1], b[1]}};
    }
  }
  TV_FFT_INLINE static void store(double *p, std::ptrdiff_t s, int column, std::ptrdiff_t group,
                    fft_cx<T> v) {
#if defined(__AVX__)
    if constexpr (quad) store_quad(p, column, v);
    else
#endif
    if constexpr (!pair) {
      p[0] = v.re;
      p[s] = v.im;
    } else if constexpr (by_group) {
      p[0] = v.re[0];
      p[group] = v.re[1];
      p[s] = v.im[0];
      p[s + group] = v.im[1];
    } else {
      const fft_pair a{v.re[0], v.im[0]}, b{v.re[1], v.im[1]};
      std::memcpy(p, &a, sizeof a);
      std::memcpy(p + column, &b, sizeof b);
    }
  }

#if defined(__AVX__)
  // Four complex values from p on (column > 0) or at p, p-2, p-4, p-6 (a mirror), in the lanes'
  // order; and back.
  TV_FFT_INLINE static fft_cx<fft_quad> load_quad(const double *p, int column) {
    if (column > 0) {
      const __m256d a = _mm256_loadu_pd(p), b = _mm256_loadu_pd(p + 4);
      return {_mm256_unpacklo_pd(a, b), _mm256_unpackhi_pd(a, b)};
    }
    const __m256d a = halves_swapped(_mm256_loadu_pd(p - 2));
    const __m256d b = halves_swapped(_mm256_loadu_pd(p - 6));
    return {_mm256_unpacklo_pd(a, b), _mm256_unpackhi_pd(a, b)};
  }
  TV_FFT_INLINE static void store_quad(double *p, int column, fft_cx<fft_quad> v) {
    const __m256d a = _mm256_unpacklo_pd(v.re, v.im), b = _mm256_unpackhi_pd(v.re, v.im);
    if (column > 0) {
      _mm256_storeu_pd(p, a);
      _mm256_storeu_pd(p + 4, b);
    } else {
      _mm256_storeu_pd(p - 2, halves_swapped(a));
      _mm256_storeu_pd(p - 6, halves_swapped(b));
    }
  }
  TV_FFT_INLINE static __m256d halves_swapped(__m256d v) { return _mm256_permute2f128_pd(v, v, 1); }
#endif

  const fft_pass_rows<P> &rows_;
  std::ptrdiff_t in_at_, out_at_;  // group k's distance from group 1
  S sin_, sout_;
};

// The rows of the last forward pass (one group) with the normalisation applied as they are
// stored: element E of output row j is position (j-1)·IDO + E of the result, and each value is
// multiplied by its position's factor as the separate normalisation would multiply it. A complex
// column I (odd) puts its real part at E = I-1 and a mirror column IC at E = IC-1, so row j's
// real parts lie at positions of one parity throughout; neither reaches position 1 or n (the
// first column and the last position of an even n are real terms, which go through set).
template <typename R>
class fft_rows_scaled : public R {
  using T = decltype(std::declval<const R &>().at(1, 1));

 public:
  fft_rows_scaled(const R &rows, const fft_scale &scale, int ido)
      : R(rows), scale_(scale), ido_(ido) {}
  TV_FFT_INLINE void set(int j, int e, T v) const {
    const int m = (j - 1) * ido_ + e;
    const double s = m == 1 || (m == scale_.n && m % 2 == 0) ? scale_.ends
                     : m % 2 == 0                             ? scale_.even
                                                              : scale_.odd;
    R::set(j, e, s * v);
  }
  TV_FFT_INLINE void out(int j, int i, fft_cx<T> v) const {
    R::out(j, i, times(v, (j - 1) * ido_ + i - 1));
  }
  TV_FFT_INLINE void out_mirror(int j, int ic, fft_cx<T> v) const {
    R::out_mirror(j, ic, times(v, (j - 1) * ido_ + ic - 1));
  }

 private:
  // v with its real part at position m.
  TV_FFT_INLINE fft_cx<T> times(fft_cx<T> v, int m) const {
    const bool even = m % 2 == 0;
    return {(even ? scale_.even : scale_.odd) * v.re, (even ? scale_.odd : scale_.even) * v.im};
  }

  const fft_scale &scale_;
  int ido_;
};

// Two groups k, k+1 of a one-column pass with both strides 1, lanes as fft_rows<fft_pair, groups>:
// there one side of the pass holds each row's groups side by side (the input of a forward pass,
// the output of a backward one) and the other each group's P rows side by side, so the two groups
// are 2P consecutive elements. Those are read at once and regrouped in registers (backward), or
// the values set are kept and written at once after the kernel has run (forward, by store()).
template <int P, bool forward>
class fft_rows_one_column {
 public:
  fft_rows_one_column(const fft_pass_rows<P> &rows, int k) : rows_(rows), k_(k) {
    if constexpr (!forward) load(std::make_index_sequence<P>());
  }
  TV_FFT_INLINE fft_pair at(int j, int) const {
    if constexpr (forward) {
      fft_pair v;
      std::memcpy(&v, rows_.in[j - 1] + (k_ - 1), sizeof v);
      return v;
    } else {
      return in_[j - 1];
    }
  }
  TV_FFT_INLINE void set(int j, int, fft_pair v) const {
    if constexpr (forward)
      out_[j - 1] = v;
    else
      std::memcpy(rows_.out[j - 1] + (k_ - 1), &v, sizeof v);
  }
  // Writes what the kernel set (forward).
  TV_FFT_INLINE void store() const { store(std::make_index_sequence<P>()); }

 private:
  // Element t of the 2P: row t mod P of group k + t div P.
  template <std::size_t... t>
  TV_FFT_INLINE void load(std::index_sequence<t...>) {
    const double *p = rows_.in[0] + static_cast<std::ptrdiff_t>(k_ - 1) * P;
    fft_pair v[P];
    ((std::memcpy(&v[t], p + 2 * t, sizeof v[t])), ...);
    ((in_[t] = fft_pair{pick(v, t), pick(v, t + P)}), ...);
  }
  template <std::size_t... t>
  TV_FFT_INLINE void store(std::index_sequence<t...>) const {
    double *p = rows_.out[0] + static_cast<std::ptrdiff_t>(k_ - 1) * P;
    ((put(p + 2 * t, fft_pair{out_[(2 * t) % P][(2 * t) / P],
                              out_[(2 * t + 1) % P][(2 * t + 1) / P]})),
     ...);
  }
  TV_FFT_INLINE static double pick(const fft_pair (&v)[P], std::size_t t) {
    return v[t / 2][t % 2];
  }
  TV_FFT_INLINE static void put(double *p, fft_pair v) { std::memcpy(p, &v, sizeof v); }

  const fft_pass_rows<P> &rows_;
  int k_;
  fft_pair in_[forward ? 1 : P];
  mutable fft_pair out_[forward ? P : 1];
};

// Two groups k, k+1 of a pass whose IDO is 4, both strides 1, lanes as
// fft_rows<fft_pair, groups>: each row of a group is four consecutive elements, read as two pairs
// and regrouped in registers into the two groups' values of each column; the values set are kept
// and written back as pairs after the kernel has run (store()). Pairs in and out, where single
// elements cost twice the loads and stores.
template <int P>
class fft_rows_short {
  static constexpr int IDO = 4;

 public:
  fft_rows_short(const fft_pass_rows<P> &rows, int k) : rows_(rows), k_(k) {}
  TV_FFT_INLINE fft_pair at(int j, int i) const { return load(j, i); }
  TV_FFT_INLINE void set(int j, int i, fft_pair v) const { out_[j - 1][i - 1] = v; }
  TV_FFT_INLINE fft_cx<fft_pair> in(int j, int i) const { return {load(j, i - 1), load(j, i)}; }
  TV_FFT_INLINE fft_cx<fft_pair> in_mirror(int j, int ic) const { return in(j, ic); }
  TV_FFT_INLINE fft_cx<fft_pair> twiddle(int j, int i) const {
    const double *w = rows_.tw[j - 1] + (i - 3);
    return {fft_pair{w[0], w[0]}, fft_pair{w[1], w[1]}};
  }
  TV_FFT_INLINE void out(int j, int i, fft_cx<fft_pair> v) const {
    out_[j - 1][i - 2] = v.re;
    out_[j - 1][i - 1] = v.im;
  }
  TV_FFT_INLINE void out_mirror(int j, int ic, fft_cx<fft_pair> v) const { out(j, ic, v); }
  // Writes what the kernel set: every element of the two groups' output rows.
  TV_FFT_INLINE void store() const {
#pragma GCC unroll 8
    for (int j = 0; j < P; ++j) {
      double *p = rows_.out[j] + static_cast<std::ptrdiff_t>(k_ - 1) * rows_.out_group;
#pragma GCC unroll 4
      for (int c = 0; c < IDO; c += 2) {
        const fft_pair x{out_[j][c][0], out_[j][c + 1][0]}, y{out_[j][c][1], out_[j][c + 1][1]};
        std::memcpy(p + c, &x, sizeof x);
        std::memcpy(p + rows_.out_group + c, &y, sizeof y);
      }
    }
  }

 private:
  // Element i of row j in groups k and k+1, from the pair that holds it in each group.
  TV_FFT_INLINE fft_pair load(int j, int i) const {
    const double *p = rows_.in[j - 1] + static_cast<std::ptrdiff_t>(k_ - 1) * rows_.in_group +
                      ((i - 1) & ~1);
    fft_pair x, y;
    std::memcpy(&x, p, sizeof x);
    std::memcpy(&y, p + rows_.in_group, sizeof y);
    return (i - 1) % 2 == 0 ? fft_pair{x[0], y[0]} : fft_pair{x[1], y[1]};
  }

  const fft_pass_rows<P> &rows_;
  int k_;
  mutable fft_pair out_[P][IDO];
};

// The last forward pass (one group, ido > 1) with the normalisation, as fft_pass runs it.
template <int P, typename F1, typename F2, typename F3>
__attribute__((always_inline)) inline void fft_pass_scaled_body(int ido, int in1, int in2,
                                                                const fft_pass_rows<P> &rows,
                                                                F1 first, F2 column, F3 last) {
  auto run = [&](auto s1, auto s2) __attribute__((always_inline)) {
    using S = decltype(s1);
    auto scaled = [&](const auto &r) __attribute__((always_inline)) {
      return fft_rows_scaled<std::decay_t<decltype(r)>>(r, *rows.scale, ido);
    };
    const auto single = scaled(fft_rows<double, fft_lanes::groups, P, S>(rows, 1, s1, s2));
    first(single);
    int i = 3;
    if constexpr (std::is_same_v<S, fft_unit_stride>) {
#if defined(__AVX__)
      const auto quads = scaled(fft_rows<fft_quad, fft_lanes::columns, P, S>(rows, 1, s1, s2));
      for (; i + 6 <= ido; i += 8) column(quads, i);
#endif
      const auto pairs = scaled(fft_rows<fft_pair, fft_lanes::columns, P, S>(rows, 1, s1, s2));
      for (; i + 2 <= ido; i += 4) column(pairs, i);
    }
    for (; i <= ido; i += 2) column(single, i);
    if (ido % 2 == 0) last(single);
  };
  if (in1 == 1 && in2 == 1)
    run(fft_unit_stride(), fft_unit_stride());
  else
    run(fft_any_stride{in1}, fft_any_stride{in2});
}

// The same as a function of its own, so that the code of the other passes stays as it was.
template <int P, typename F1, typename F2, typename F3>
__attribute__((noinline)) void fft_pass_scaled(int ido, int in1, int in2,
                                               const fft_pass_rows<P> &rows, F1 first, F2 column,
                                               F3 last) {
  fft_pass_scaled_body(ido, in1, in2, rows, first, column, last);
}

// Runs a fixed-radix pass over its groups k = 1..l1, whose rows lie as `rows` says: first(r) for
// the real first column, column(r, i) for the complex columns I = 3, 5, ..., ido, last(r) for the
// real last column of an even ido, r being an fft_rows. Groups of more than one column go two at
// a time; where both strides are 1 and a group has more than three complex columns (or there is
// only one group), its complex columns go two at a time instead. `inlined`: the scaled last pass
// too is compiled in place (for a caller that knows ido and the strides).
template <bool inlined = false, int P, typename F1, typename F2, typename F3>
__attribute__((always_inline)) inline void fft_pass(int ido, int l1, int in1, int in2,
                                                    const fft_pass_rows<P> &rows, F1 first,
                                                    F2 column, F3 last) {
  if (rows.scale) {
    if constexpr (inlined)
      fft_pass_scaled_body(ido, in1, in2, rows, first, column, last);
    else
      fft_pass_scaled(ido, in1, in2, rows, first, column, last);
    return;
  }
  auto run = [&](auto s1, auto s2) __attribute__((always_inline)) {
    using S = decltype(s1);
    using one = fft_rows<double, fft_lanes::groups, P, S>;
    using two_groups = fft_rows<fft_pair, fft_lanes::groups, P, S>;
    int k = 1;
    // The first pass forward and the last backward have one column: a loop of its own keeps the
    // compiler's addressing of the other columns out of it. Two groups at a time gain nothing
    // here (each lane is stored on its own), so they go one at a time.
    if (ido == 1) {
      if constexpr (std::is_same_v<S, fft_unit_stride>) {
        if (rows.in_group == 1 && rows.out_group == P) {
          for (; k + 1 <= l1; k += 2) {
            const fft_rows_one_column<P, true> g(rows, k);
            first(g);
            g.store();
          }
        } else if (rows.in_group == P && rows.out_group == 1) {
          for (; k + 1 <= l1; k += 2) first(fft_rows_one_column<P, false>(rows, k));
        }
      }
      for (; k <= l1; ++k) first(one(rows, k, s1, s2));
      return;
    }
    auto whole = [&](const auto &r) __attribute__((always_inline)) {
      first(r);
      for (int i = 3; i <= ido; i += 2) column(r, i);
      if (ido % 2 == 0) last(r);
    };
    if constexpr (std::is_same_v<S, fft_unit_stride>) {
      // An ido of 4 comes only with radix 2 and 4, the passes before the last factor 4.
      if constexpr (P == 2 || P == 4) {
        if (ido == 4 && l1 > 1) {
          for (; k + 1 <= l1; k += 2) {
            const fft_rows_short<P> r(rows, k);
            whole(r);
            r.store();
          }
          if (k <= l1) whole(one(rows, k, s1, s2));
          return;
        }
      }
      if (ido >= 8 || l1 == 1) {
        using two_columns = fft_rows<fft_pair, fft_lanes::columns, P, S>;
        for (; k + 1 <= l1; k += 2) first(two_groups(rows, k, s1, s2));
        if (k <= l1) first(one(rows, k, s1, s2));
        for (k = 1; k <= l1; ++k) {
          const two_columns pairs(rows, k, s1, s2);
          const one single(rows, k, s1, s2);
          int i = 3;
#if defined(__AVX__)
          const fft_rows<fft_quad, fft_lanes::columns, P, S> quads(rows, k, s1, s2);
          for (; i + 6 <= ido; i += 8) column(quads, i);
#endif
          for (; i + 2 <= ido; i += 4) column(pairs, i);
          if (i <= ido) column(single, i);
          if (ido % 2 == 0) last(single);
        }
        return;
      }
    }
    for (; k + 1 <= l1; k += 2) whole(two_groups(rows, k, s1, s2));
    if (k <= l1) whole(one(rows, k, s1, s2));
  };
  if (in1 == 1 && in2 == 1)
    run(fft_unit_stride(), fft_unit_stride());
  else
    run(fft_any_stride{in1}, fft_any_stride{in2});
}

// A pass whose IDO is always odd (radix 3 and 5): no last column.
template <int P, typename F1, typename F2>
void fft_pass(int ido, int l1, int in1, int in2, const fft_pass_rows<P> &rows, F1 first,
              F2 column) {
  fft_pass(ido, l1, in1, in2, rows, first, column, [](const auto &) {});
}

// to(J) := a·from(J) and to(J+1) := b·from(J+1) for J = 2, 4, ..., nl, 1-based, each buffer with
// its stride (from and to may be the same buffer): the drivers' normalisation and pre-scaling.
inline void fft_scale_pairs(int nl, const double *from, std::ptrdiff_t sfrom, double *to,
                            std::ptrdiff_t sto, double a, double b) {
  int j = 2;
  if (sfrom == 1 && sto == 1) {
#if defined(__AVX__)
    const fft_quad abab{a, b, a, b};
    for (; j + 2 <= nl; j += 4) {
      fft_quad x;
      std::memcpy(&x, from + (j - 1), sizeof x);
      x = abab * x;
      std::memcpy(to + (j - 1), &x, sizeof x);
    }
#endif
    const fft_pair ab{a, b};
    for (; j <= nl; j += 2) {
      fft_pair x;
      std::memcpy(&x, from + (j - 1), sizeof x);
      x = ab * x;
      std::memcpy(to + (j - 1), &x, sizeof x);
    }
  }
  for (; j <= nl; j += 2) {
    to[(j - 1) * sto] = a * from[(j - 1) * sfrom];
    to[j * sto] = b * from[j * sfrom];
  }
}

TV_FFT_END

#endif
