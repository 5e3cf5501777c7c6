// rfftb1.cpp compiled with AVX into tv::fft_avx (fft_isa.h).
#define TV_FFT_AVX_COPY 1
#include "../rfftb1.cpp"
