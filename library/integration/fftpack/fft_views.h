// Index helpers for the FFT kernels. FFTPACK declares its buffers as arrays A(IN, D1, D2, D3) whose
// leading dimension IN is the stride of the caller's sequence and of which only position 1 is
// used; a view takes the other three 1-based indices: A(i, j, k) here is A(1, i, j, k) there.
#ifndef TARVEX_INTEGRATION_FFTPACK_FFT_VIEWS_H
#define TARVEX_INTEGRATION_FFTPACK_FFT_VIEWS_H

#include <algorithm>
#include <cstddef>

namespace tv {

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

// The factor record's count and factors, read once before the first pass: the passes then depend
// on nothing a transform writes, even where a caller's sequence overlaps the save array (the same
// VBA array passed for both), which would otherwise change the factors of the later passes under
// them. A record the drivers accepted has at most 30 factors (each at least 2, their product an
// int).
struct fft_factors {
  int nf;
  int p[32];
  explicit fft_factors(const double *fac) : nf(std::min(static_cast<int>(fac[1]), 32)), p{} {
    for (int k = 0; k < nf && k < 32; ++k) p[k] = static_cast<int>(fac[2 + k]);
  }
  int operator()(int k) const { return p[k - 1]; }  // factor k, 1-based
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

}  // namespace tv

#endif
