// The forward passes over the factors, last to first, then the normalisation (n >= 2). The data
// moves between c (stride in) and ch (stride 1) from pass to pass; na says where it lies, and the
// normalisation doubles as the move back into c when it ends in ch. A last pass of radix 2 to 5
// that ends in c normalises as it stores, which saves a pass over the result; small transforms
// make their passes end in c through a third buffer on the stack.
#include <cstddef>

#include "fft_pass.h"
#include "fftpack.h"

TV_FFT_BEGIN

namespace {
// The longest transform that takes a third buffer on the stack (2 KB).
constexpr int fft_small_n = 256;
}  // namespace

void RFFTF1(const int *n, const int *in, double *c, double *ch, const double *wa,
            const double *fac) {
  const int N = *n;
  const int IN = *in;
  const int one = 1;

  // The passes leave the unnormalised transform, whose sine terms carry a minus sign; scaling
  // turns it into the mean, the (cosine, sine) coefficient pairs and, for even n, the
  // alternating-sign term. Where the last pass (one group) stores into c with a fixed radix, it
  // scales as it stores; otherwise a pass of its own follows.
  const double sn = 1.0 / N;
  const double tsn = 2.0 * sn;  // 2/N: doubling is exact, so the same bits without a division
  const double tsnm = -tsn;
  const fft_scale scale{sn, tsn, tsnm, N};
  bool scaled = false;

  // Powers of 2 from 8 to 256 with stride 1 go through their passes compiled as one, whose
  // set-up the compiler does.
  double t[fft_small_n];
  if (IN == 1 && rfftf1_power_of_2(N, fac, c, ch, t, wa, scale)) return;

  const fft_factors factor(fac);
  const int nf = factor.nf;

  // With an odd number of passes the data would end in ch and need a pass of its own to scale it
  // back into c. In a small transform of radices 2 to 5 the pass before the last stores into a
  // buffer of its own instead, from which the last pass stores into c, scaling as it stores.
  // Radix 3 and 5 passes fill their output only for an odd ido, as every factor record RFFTI1
  // makes has them; a record with an even one (which the check lets through, since it keeps the
  // passes inside the arrays) keeps the buffers it always had, so that no pass reads a stack
  // buffer nothing has written.
  bool via_t = N <= fft_small_n && nf >= 3 && nf % 2 == 1;
  for (int k = 1; via_t && k <= nf; ++k)
    via_t = factor(k) == 2 || factor(k) == 4 ||
            ((factor(k) == 3 || factor(k) == 5) && factor.ido(k) % 2 == 1);

  int na = 1;  // 1: the data is in c, 0: in ch
  int iw = N;
  for (int k1 = 1; k1 <= nf; ++k1) {
    const int kh = nf - k1;
    const int ip = factor(kh + 1);
    const int l1 = factor.l1(kh + 1);
    const int ido = factor.ido(kh + 1);
    const int idl1 = ido * l1;
    iw -= (ip - 1) * ido;
    na = 1 - na;
    // Twiddle block m of this pass (0-based), WA(IW + m·IDO).
    auto tw = [&](int m) { return wa + (iw - 1) + static_cast<std::ptrdiff_t>(m) * ido; };
    fft_pass_buffers b(na, c, &IN, ch, &one);
    if (via_t && k1 == nf - 1) {
      b.dst = t;
      b.ldst = &one;
    } else if (via_t && k1 == nf) {
      b = fft_pass_buffers(1, c, &IN, t, &one);
      na = 1;
    }
    if (k1 == nf && na == 1 && ido > 1 && ip <= 5) {
      scaled = true;
      switch (ip) {
        case 4:
          r1f4kf_normalised(&ido, &l1, b.src, b.lsrc, b.dst, b.ldst, tw(0), tw(1), tw(2), scale);
          break;
        case 2:
          r1f2kf_normalised(&ido, &l1, b.src, b.lsrc, b.dst, b.ldst, tw(0), scale);
          break;
        case 3:
          r1f3kf_normalised(&ido, &l1, b.src, b.lsrc, b.dst, b.ldst, tw(0), tw(1), scale);
          break;
        default:
          r1f5kf_normalised(&ido, &l1, b.src, b.lsrc, b.dst, b.ldst, tw(0), tw(1), tw(2), tw(3),
                            scale);
          break;
      }
      continue;
    }
    switch (ip) {
      case 4:
        R1F4KF(&ido, &l1, b.src, b.lsrc, b.dst, b.ldst, tw(0), tw(1), tw(2));
        break;
      case 2:
        R1F2KF(&ido, &l1, b.src, b.lsrc, b.dst, b.ldst, tw(0));
        break;
      case 3:
        R1F3KF(&ido, &l1, b.src, b.lsrc, b.dst, b.ldst, tw(0), tw(1));
        break;
      case 5:
        R1F5KF(&ido, &l1, b.src, b.lsrc, b.dst, b.ldst, tw(0), tw(1), tw(2), tw(3));
        break;
      default:
        // The general kernel leaves its result in its first array; it reads its input there
        // when ido > 1 and from its second array when ido = 1.
        if (ido == 1) na = 1 - na;
        if (na == 0) {
          R1FGKF(&ido, &ip, &l1, &idl1, c, c, c, &IN, ch, ch, &one, tw(0));
          na = 1;
        } else {
          R1FGKF(&ido, &ip, &l1, &idl1, ch, ch, ch, &one, c, c, &IN, tw(0));
          na = 0;
        }
        break;
    }
  }

  if (scaled) return;
  const int modn = N % 2;
  const int nl = modn != 0 ? N - 1 : N - 2;
  const fft_view1<double> C(c, IN);
  if (na == 1) {
    C(1) = sn * C(1);
    fft_scale_pairs(nl, c, IN, c, IN, tsn, tsnm);
    if (modn == 0) C(N) = sn * C(N);
  } else {
    const fft_view1<const double> CH(ch);
    C(1) = sn * CH(1);
    fft_scale_pairs(nl, ch, 1, c, IN, tsn, tsnm);
    if (modn == 0) C(N) = sn * CH(N);
  }
}

TV_FFT_END
