// How the fixed-radix kernels walk their data. A pass of radix P works group by group: in group k
// it reads P sequences of IDO elements and writes P others, each a row of its buffer with the
// buffer's stride. A kernel says what it computes for the real first column of a group (the first
// column), for a complex column pair (I-1, I), I = 3, 5, ..., IDO (the column pairs), and for the
// real last column of an even IDO (the last column), each written once for a double and for an
// fft_pair; fft_pass runs it over the groups, two columns or two groups at a time on the lanes of
// an fft_pair.
#ifndef TARVEX_INTEGRATION_FFTPACK_FFT_PASS_H
#define TARVEX_INTEGRATION_FFTPACK_FFT_PASS_H

#include <cstddef>
#include <cstring>
#include <type_traits>

#include "fft_views.h"

namespace tv {

// Two doubles that one instruction adds, subtracts or multiplies (SSE2 on x86; GCC's generic
// vector code elsewhere). Each lane is rounded as the same operation on a double would be, so a
// kernel written once for both types gives the same bits on one lane or on two.
typedef double fft_pair __attribute__((vector_size(16)));

// A complex value: the element at column I-1 and the one at I.
template <typename T>
struct fft_cx {
  T re, im;
};

// The twiddle rotations of the column pairs: by the negative angle in the forward kernels, the
// positive one in the backward kernels, each product formed as the published routines form it.
template <typename T>
fft_cx<T> fft_rotate_back(fft_cx<T> w, fft_cx<T> c) {
  return {w.re * c.re + w.im * c.im, w.re * c.im - w.im * c.re};
}
template <typename T>
fft_cx<T> fft_rotate(fft_cx<T> w, fft_cx<T> c) {
  return {w.re * c.re - w.im * c.im, w.re * c.im + w.im * c.re};
}

// The stride of a buffer: 1, known to the compiler, or any.
struct fft_unit_stride {
  static constexpr std::ptrdiff_t value() { return 1; }
};
struct fft_any_stride {
  std::ptrdiff_t in;
  std::ptrdiff_t value() const { return in; }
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
};

// The rows of a forward pass, CC(IDO, L1, P) into CH(IDO, P, L1), and of a backward pass,
// CC(IDO, P, L1) into CH(IDO, L1, P); tw: the pass's P-1 twiddle blocks.
template <int P>
fft_pass_rows<P> fft_forward_rows(const fft_view3<const double> &CC, const fft_view3<double> &CH,
                                  const double *const (&tw)[P - 1]) {
  fft_pass_rows<P> rows{{}, CC.step(0, 1, 0), {}, CH.step(0, 0, 1), {}};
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
  fft_pass_rows<P> rows{{}, CC.step(0, 0, 1), {}, CH.step(0, 1, 0), {}};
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

// The rows of group k as a kernel reads and writes them: T = double, or fft_pair with lanes L.
// Element positions are 1-based; a complex value at column I is the pair (I-1, I).
template <typename T, fft_lanes L, int P, typename S>
class fft_rows {
  static constexpr bool pair = std::is_same_v<T, fft_pair>;
  static constexpr bool by_group = L == fft_lanes::groups;

 public:
  fft_rows(const fft_pass_rows<P> &rows, int k, S sin, S sout)
      : rows_(rows), in_at_((k - 1) * rows.in_group), out_at_((k - 1) * rows.out_group),
        sin_(sin), sout_(sout) {}

  // Element I of input row j; stores v at element I of output row j.
  T at(int j, int i) const {
    const double *p = input(j, i - 1);
    if constexpr (pair)
      return fft_pair{p[0], p[rows_.in_group]};
    else
      return p[0];
  }
  void set(int j, int i, T v) const {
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
  fft_cx<T> in(int j, int i) const { return load(input(j, i - 2), sin_.value(), 2, rows_.in_group); }
  fft_cx<T> in_mirror(int j, int ic) const {
    return load(input(j, ic - 2), sin_.value(), -2, rows_.in_group);
  }
  fft_cx<T> twiddle(int j, int i) const { return load(rows_.tw[j - 1] + (i - 3), 1, 2, 0); }
  // Stores v at column I of output row j, or at the mirror IC of a column I.
  void out(int j, int i, fft_cx<T> v) const {
    store(output(j, i - 2), sout_.value(), 2, rows_.out_group, v);
  }
  void out_mirror(int j, int ic, fft_cx<T> v) const {
    store(output(j, ic - 2), sout_.value(), -2, rows_.out_group, v);
  }

 private:
  const double *input(int j, int at) const {
    return rows_.in[j - 1] + in_at_ + at * sin_.value();
  }
  double *output(int j, int at) const { return rows_.out[j - 1] + out_at_ + at * sout_.value(); }

  // A complex value at p (re) and p + s (im); the second lane `column` elements on when the lanes
  // are columns (s = 1), `group` elements on when they are groups.
  static fft_cx<T> load(const double *p, std::ptrdiff_t s, int column, std::ptrdiff_t group) {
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
  static void store(double *p, std::ptrdiff_t s, int column, std::ptrdiff_t group,
                    fft_cx<T> v) {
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

  const fft_pass_rows<P> &rows_;
  std::ptrdiff_t in_at_, out_at_;  // group k's distance from group 1
  S sin_, sout_;
};

// Runs a fixed-radix pass over its groups k = 1..l1, whose rows lie as `rows` says: first(r) for
// the real first column, column(r, i) for the complex columns I = 3, 5, ..., ido, last(r) for the
// real last column of an even ido, r being an fft_rows. Groups of more than one column go two at
// a time; where both strides are 1 and a group has more than three complex columns (or there is
// only one group), its complex columns go two at a time instead.
template <int P, typename F1, typename F2, typename F3>
void fft_pass(int ido, int l1, int in1, int in2, const fft_pass_rows<P> &rows, F1 first,
              F2 column, F3 last) {
  auto run = [&](auto s1, auto s2) __attribute__((always_inline)) {
    using S = decltype(s1);
    using one = fft_rows<double, fft_lanes::groups, P, S>;
    using two_groups = fft_rows<fft_pair, fft_lanes::groups, P, S>;
    int k = 1;
    // The first pass forward and the last backward have one column: a loop of its own keeps the
    // compiler's addressing of the other columns out of it. Two groups at a time gain nothing
    // here (each lane is stored on its own), so they go one at a time.
    if (ido == 1) {
      for (; k <= l1; ++k) first(one(rows, k, s1, s2));
      return;
    }
    if constexpr (std::is_same_v<S, fft_unit_stride>) {
      if (ido >= 8 || l1 == 1) {
        using two_columns = fft_rows<fft_pair, fft_lanes::columns, P, S>;
        for (; k + 1 <= l1; k += 2) first(two_groups(rows, k, s1, s2));
        if (k <= l1) first(one(rows, k, s1, s2));
        for (k = 1; k <= l1; ++k) {
          const two_columns pairs(rows, k, s1, s2);
          const one single(rows, k, s1, s2);
          int i = 3;
          for (; i + 2 <= ido; i += 4) column(pairs, i);
          if (i <= ido) column(single, i);
          if (ido % 2 == 0) last(single);
        }
        return;
      }
    }
    auto whole = [&](const auto &r) __attribute__((always_inline)) {
      first(r);
      for (int i = 3; i <= ido; i += 2) column(r, i);
      if (ido % 2 == 0) last(r);
    };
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

}  // namespace tv

#endif
