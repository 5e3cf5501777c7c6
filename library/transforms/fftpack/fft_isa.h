// The instruction sets the real FFT's passes are compiled for. On x86-64 outside Windows the pass
// drivers and kernels are compiled twice: as they stand, in namespace tv, and once more with AVX
// (fftpack/avx/, -mavx, never FMA) in namespace tv::fft_avx, where the kernels also take four
// columns at a time. Both copies round every value as the same scalar operation would, so they
// give the same bits; RFFT1F and RFFT1B take the AVX copy where the processor has AVX. Windows
// builds keep the one copy: on Windows x64 GCC cannot align the stack for spilled AVX registers.
#ifndef TARVEX_TRANSFORMS_FFTPACK_FFT_ISA_H
#define TARVEX_TRANSFORMS_FFTPACK_FFT_ISA_H

#if defined(TV_FFT_AVX_COPY)
#define TV_FFT_BEGIN \
  namespace tv {     \
  namespace fft_avx {
#define TV_FFT_END \
  }                \
  }
#else
#define TV_FFT_BEGIN namespace tv {
#define TV_FFT_END }
#endif

namespace tv {

// Whether RFFT1F and RFFT1B take the AVX copy: built with it (TV_FFT_HAVE_AVX, set by the build
// where it compiles fftpack/avx/), the processor and the system support AVX, and the tests have
// not asked for the other copy.
bool fft_use_avx();

// Test seam: true makes every transform take the copy that runs on any processor, false restores
// the choice by processor; so that one test run checks both copies against the same results.
void fft_force_baseline(bool on);

}  // namespace tv

#endif
