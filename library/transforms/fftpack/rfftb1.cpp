// The inverse pre-scaling, then the backward passes over the factors, first to last (n >= 2). The
// parity of the moves between c (stride in) and ch (stride 1) is known in advance, so the
// pre-scaling puts the data where the last pass leaves it in c, and no copy follows.
#include <cstddef>

#include "fft_pass.h"
#include "fftpack.h"

TV_FFT_BEGIN

void RFFTB1(const int *n, const int *in, double *c, double *ch, const double *wa,
            const double *fac) {
  const int N = *n;
  const int IN = *in;
  const int one = 1;
  const fft_factors factor(fac);
  const int nf = factor.nf;

  // Every radix-2, 3, 4 and 5 pass moves the data to the other buffer; a general pass only when
  // it is the last one (ido = 1). na = 1: the data must start in ch.
  int na = 0;
  for (int k1 = 1; k1 <= nf; ++k1) {
    na = 1 - na;
    if (factor(k1) > 5 && k1 != nf) na = 1 - na;
  }

  // The passes synthesise B(1) + 2·Σ (B(2k)·cos - B(2k+1)·sin) + B(n)·(-1)^j; halving the pairs
  // and flipping the sines makes that the synthesis of our coefficients.
  const double half = 0.5;
  const double halfm = -0.5;
  const int modn = N % 2;
  const int nl = modn != 0 ? N - 1 : N - 2;
  const fft_view1<double> C(c, IN), CH(ch);
  if (na == 1) {
    CH(1) = C(1);
    CH(N) = C(N);
    fft_scale_pairs(nl, c, IN, ch, 1, half, halfm);
  } else {
    fft_scale_pairs(nl, c, IN, c, IN, half, halfm);
  }

  int iw = 1;
  for (int k1 = 1; k1 <= nf; ++k1) {
    const int ip = factor(k1);
    const int l1 = factor.l1(k1);
    const int ido = factor.ido(k1);
    const int idl1 = ido * l1;
    // Twiddle block m of this pass (0-based), WA(IW + m·IDO).
    auto tw = [&](int m) { return wa + (iw - 1) + static_cast<std::ptrdiff_t>(m) * ido; };
    const fft_pass_buffers b(na, c, &IN, ch, &one);
    switch (ip) {
      case 4:
        R1F4KB(&ido, &l1, b.src, b.lsrc, b.dst, b.ldst, tw(0), tw(1), tw(2));
        na = 1 - na;
        break;
      case 2:
        R1F2KB(&ido, &l1, b.src, b.lsrc, b.dst, b.ldst, tw(0));
        na = 1 - na;
        break;
      case 3:
        R1F3KB(&ido, &l1, b.src, b.lsrc, b.dst, b.ldst, tw(0), tw(1));
        na = 1 - na;
        break;
      case 5:
        R1F5KB(&ido, &l1, b.src, b.lsrc, b.dst, b.ldst, tw(0), tw(1), tw(2), tw(3));
        na = 1 - na;
        break;
      default:
        // The general kernel leaves its result in its first array when ido > 1 and in its
        // second when ido = 1.
        R1FGKB(&ido, &ip, &l1, &idl1, b.src, b.src, b.src, b.lsrc, b.dst, b.dst, b.ldst, tw(0));
        if (ido == 1) na = 1 - na;
        break;
    }
    iw += (ip - 1) * ido;
  }
}

TV_FFT_END
