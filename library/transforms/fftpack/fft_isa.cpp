#include "fft_isa.h"

#include <atomic>

namespace tv {

namespace {

std::atomic<bool> baseline_forced{false};

bool processor_has_avx() {
#if defined(TV_FFT_HAVE_AVX)
  // Set only where the processor has AVX and the system saves its registers (OSXSAVE, XCR0).
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx");
#else
  return false;
#endif
}

}  // namespace

bool fft_use_avx() {
  static const bool avx = processor_has_avx();
  return avx && !baseline_forced.load(std::memory_order_relaxed);
}

void fft_force_baseline(bool on) { baseline_forced.store(on, std::memory_order_relaxed); }

}  // namespace tv
