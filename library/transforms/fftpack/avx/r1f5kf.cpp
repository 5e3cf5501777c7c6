// r1f5kf.cpp compiled with AVX into tv::fft_avx (fft_isa.h).
#define TV_FFT_AVX_COPY 1
#include "../r1f5kf.cpp"
