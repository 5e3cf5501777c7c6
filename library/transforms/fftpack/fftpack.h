// The real FFT of FFTPACK 5 in double precision: the checking drivers, the pass drivers and the
// radix kernels, under their published names and with their published argument lists (every
// argument by address). Internal to the core library; the C and VBA entry points sit on top.
#ifndef TARVEX_TRANSFORMS_FFTPACK_FFTPACK_H
#define TARVEX_TRANSFORMS_FFTPACK_FFTPACK_H

#include <cstddef>

#include "fft_views.h"

namespace tv {

// ---- Checking drivers ------------------------------------------------------------------------
// RFFT1I fills the save array for length n; RFFT1F and RFFT1B transform r (stride inc) in place
// with it. A refused argument sets ier to minus its position in the driver's list, which is also
// what the error hook receives: the positions below (the published codes, which callers see).
constexpr int rfft_position_n = 1;
constexpr int rfft_position_inc = 2;          // RFFT1F, RFFT1B
constexpr int rfft1i_position_lensav = 3;     // RFFT1I's lensav
constexpr int rfft_position_lenr = 4;         // RFFT1F, RFFT1B
constexpr int rfft_position_wsave = 5;        // a save array that was not filled for n
constexpr int rfft_position_lensav = 6;       // RFFT1F, RFFT1B
constexpr int rfft_position_lenwrk = 8;       // RFFT1F, RFFT1B

void RFFT1I(const int *n, double *wsave, const int *lensav, int *ier);
void RFFT1F(const int *n, const int *inc, double *r, const int *lenr, const double *wsave,
            const int *lensav, double *work, const int *lenwrk, int *ier);
void RFFT1B(const int *n, const int *inc, double *r, const int *lenr, const double *wsave,
            const int *lensav, double *work, const int *lenwrk, int *ier);

// The smallest save array for length n >= 1: n + L(n) + 4, L(n) being log2 n as the published
// drivers compute it in single precision (rfft_length_term). In 64 bits, so that no n overflows it.
long long rfft_min_lensav(int n);
int rfft_length_term(int n);

// ---- Pass drivers (n >= 2, arguments checked) ------------------------------------------------
// wa: the twiddle table, save array positions 1..n; fac: the factor record from position n+1.
void RFFTI1(const int *n, double *wa, double *fac);

}  // namespace tv

// The passes and kernels, in each copy's namespace (fft_isa.h).
TV_FFT_BEGIN

void RFFTF1(const int *n, const int *in, double *c, double *ch, const double *wa,
            const double *fac);
void RFFTB1(const int *n, const int *in, double *c, double *ch, const double *wa,
            const double *fac);

// ---- Radix kernels ---------------------------------------------------------------------------
void R1F2KF(const int *ido, const int *l1, const double *cc, const int *in1, double *ch,
            const int *in2, const double *wa1);
void R1F2KB(const int *ido, const int *l1, const double *cc, const int *in1, double *ch,
            const int *in2, const double *wa1);
void R1F3KF(const int *ido, const int *l1, const double *cc, const int *in1, double *ch,
            const int *in2, const double *wa1, const double *wa2);
void R1F3KB(const int *ido, const int *l1, const double *cc, const int *in1, double *ch,
            const int *in2, const double *wa1, const double *wa2);
void R1F4KF(const int *ido, const int *l1, const double *cc, const int *in1, double *ch,
            const int *in2, const double *wa1, const double *wa2, const double *wa3);
void R1F4KB(const int *ido, const int *l1, const double *cc, const int *in1, double *ch,
            const int *in2, const double *wa1, const double *wa2, const double *wa3);
void R1F5KF(const int *ido, const int *l1, const double *cc, const int *in1, double *ch,
            const int *in2, const double *wa1, const double *wa2, const double *wa3,
            const double *wa4);
void R1F5KB(const int *ido, const int *l1, const double *cc, const int *in1, double *ch,
            const int *in2, const double *wa1, const double *wa2, const double *wa3,
            const double *wa4);
// The forward kernels as the last pass (l1 = 1) with the normalisation applied as they store:
// the same values as the kernel followed by the separate normalisation, in one pass.
struct fft_scale;
void r1f2kf_normalised(const int *ido, const int *l1, const double *cc, const int *in1, double *ch,
                       const int *in2, const double *wa1, const fft_scale &scale);
void r1f3kf_normalised(const int *ido, const int *l1, const double *cc, const int *in1, double *ch,
                       const int *in2, const double *wa1, const double *wa2,
                       const fft_scale &scale);
void r1f4kf_normalised(const int *ido, const int *l1, const double *cc, const int *in1, double *ch,
                       const int *in2, const double *wa1, const double *wa2, const double *wa3,
                       const fft_scale &scale);
void r1f5kf_normalised(const int *ido, const int *l1, const double *cc, const int *in1, double *ch,
                       const int *in2, const double *wa1, const double *wa2, const double *wa3,
                       const double *wa4, const fft_scale &scale);
// The forward transform of a power of 2 from 8 to 256 whose factor record holds a 2 (except for
// 4^m) and then only factors 4, with stride 1, as RFFTF1 computes it but with the passes compiled
// as one, their lengths known: from c through ch and t (n doubles of scratch) back into c,
// normalised. False, having done nothing, for any other n or record.
bool rfftf1_power_of_2(int n, const double *fac, double *c, double *ch, double *t,
                       const double *wa, const fft_scale &scale);
// The general kernels: cc, c1, c2 are one array and ch, ch2 another (see fft_views.h for the
// shapes); where the data starts and ends depends on the direction and on ido.
void R1FGKF(const int *ido, const int *ip, const int *l1, const int *idl1, double *cc, double *c1,
            double *c2, const int *in1, double *ch, double *ch2, const int *in2, const double *wa);
void R1FGKB(const int *ido, const int *ip, const int *l1, const int *idl1, double *cc, double *c1,
            double *c2, const int *in1, double *ch, double *ch2, const int *in2, const double *wa);

// The general kernels' transform over the sequences, for every position ik = 1..idl1 at once:
// from(ik, 1) holds sequence 1, from(ik, j) and from(ik, jc) (jc = ip+2-j, j = 2..(ip+1)/2) the
// sum and the difference of a sequence and its mirror. Writes the cosine sums
// from(1) + Σ_j cos(2π(l-1)(j-1)/ip)·from(j) into to(ik, l) and the sine sums
// Σ_j sin(2π(l-1)(j-1)/ip)·from(jc) into to(ik, lc), l = 2..(ip+1)/2.
void fft_rotation_sums(int ip, int idl1, const fft_view2<double> &from,
                       const fft_view2<double> &to);

TV_FFT_END

#if defined(TV_FFT_HAVE_AVX)
// The AVX copy's pass drivers, for the checking drivers' choice.
namespace tv::fft_avx {
void RFFTF1(const int *n, const int *in, double *c, double *ch, const double *wa,
            const double *fac);
void RFFTB1(const int *n, const int *in, double *c, double *ch, const double *wa,
            const double *fac);
}  // namespace tv::fft_avx
#endif

#endif
