// Index helpers for the FFT kernels. FFTPACK declares its buffers as arrays A(IN, D1, D2, D3) whose
// leading dimension IN is the stride of the caller's sequence and of which only position 1 is
// used; a view takes the other three 1-based indices: A(i, j, k) here is A(1, i, j, k) there.
#ifndef TARVEX_TRANSFORMS_FFTPACK_FFT_VIEWS_H
#define TARVEX_TRANSFORMS_FFTPACK_FFT_VIEWS_H

#include <algorithm>
#include <cstddef>

#include "fft_isa.h"

TV_FFT_BEGIN

template <typename T>
class fft_view3 {
 public:
  fft_view3(T *base, int in, int d1, int d2) : base_(base), in_(in), d1_(d1), d2_(d2) {}
  T &operator()(int i, int j, int k) const { return base_[step(i - 1, j - 1, k - 1)]; }
  // The distance in elements from A(i, j, k) to A(i + di, j + dj, k + dk).
  std::ptrdiff_t step(int di, int dj, int dk) const {
    return in_ * (di + static_cast<std::ptrdiff_t>(d1_) *
                           (dj + static_cast<std::ptrdiff_t>(d2_) * dk));
  }

 private:
  T *base_;
  std::ptrdiff_t in_;
  int d1_, d2_;
};

// A(IN, D1, D2), for the general kernels' views C2 and CH2.
template <typename T>
class fft_view2 {
 public:
  fft_view2(T *base, int in, int d1) : base_(base), in_(in), d1_(d1) {}
  T &operator()(int i, int j) const {
    return base_[in_ * ((i - 1) + static_cast<std::ptrdiff_t>(d1_) * (j - 1))];
  }

 private:
  T *base_;
  std::ptrdiff_t in_;
  int d1_;
};

// A 1-based array A(IN, D1): the caller's sequence with its stride; with stride 1 the work
// array, the twiddle blocks and the factor record.
template <typename T>
class fft_view1 {
 public:
  explicit fft_view1(T *base, int in = 1) : base_(base), in_(in) {}
  T &operator()(std::ptrdiff_t i) const { return base_[in_ * (i - 1)]; }

 private:
  T *base_;
  std::ptrdiff_t in_;
};

// The general kernels' views of their two arrays: cc, c1, c2 one array seen as CC(IDO, IP, L1),
// C1(IDO, L1, IP) and C2(IDL1, IP) with stride in1; ch, ch2 one array seen as CH(IDO, L1, IP) and
// CH2(IDL1, IP) with stride in2.
struct fft_general_views {
  fft_view3<double> CC, C1;
  fft_view2<double> C2;
  fft_view3<double> CH;
  fft_view2<double> CH2;
  fft_general_views(int ido, int ip, int l1, int idl1, double *cc, double *c1, double *c2, int in1,
                    double *ch, double *ch2, int in2)
      : CC(cc, in1, ido, ip), C1(c1, in1, ido, l1), C2(c2, in1, idl1), CH(ch, in2, ido, l1),
        CH2(ch2, in2, idl1) {}
};

// The factor record's count and factors, read once before the first pass: the passes then depend
// on nothing a transform writes, even where a caller's sequence overlaps the save array (the same
// VBA array passed for both), which would otherwise change the factors of the later passes under
// them. A record the drivers accepted has at most 30 factors (each at least 2, their product an
// int). The products of the factors before and after each factor are formed here too: they are
// the L1 and IDO of its pass, which the drivers would otherwise divide out of n pass by pass.
struct fft_factors {
  int nf;
  int p[32], before[32], after[32];
  explicit fft_factors(const double *fac) : nf(std::min(static_cast<int>(fac[1]), 32)) {
    int product = 1;
    for (int k = 0; k < nf; ++k) {
      p[k] = static_cast<int>(fac[2 + k]);
      before[k] = product;
      product *= p[k];
    }
    product = 1;
    for (int k = nf - 1; k >= 0; --k) {
      after[k] = product;
      product *= p[k];
    }
  }
  int operator()(int k) const { return p[k - 1]; }  // factor k, 1-based
  int l1(int k) const { return before[k - 1]; }     // the product of factors 1..k-1
  int ido(int k) const { return after[k - 1]; }     // the product of factors k+1..nf
};

// The source and the target of a pass with their strides: from c (stride in) into ch (stride 1)
// when na = 0, from ch into c when na = 1.
struct fft_pass_buffers {
  double *src, *dst;
  const int *lsrc, *ldst;
  fft_pass_buffers(int na, double *c, const int *in, double *ch, const int *one)
      : src(na == 0 ? c : ch), dst(na == 0 ? ch : c), lsrc(na == 0 ? in : one),
        ldst(na == 0 ? one : in) {}
};

TV_FFT_END

#endif
