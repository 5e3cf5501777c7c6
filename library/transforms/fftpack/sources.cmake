# FFTPACK: the real FFT (paths relative to library/).
list(APPEND TV_CORE_SOURCES
  transforms/fftpack/rfft_vba.cpp
  transforms/fftpack/rfft_c.cpp
  transforms/fftpack/rfft1i.cpp
  transforms/fftpack/rfft1f.cpp
  transforms/fftpack/rfft1b.cpp
  transforms/fftpack/rfft_checks.cpp
  transforms/fftpack/fft_isa.cpp
  transforms/fftpack/rffti1.cpp
  transforms/fftpack/rfftf1.cpp
  transforms/fftpack/rfftb1.cpp
  transforms/fftpack/r1f2kf.cpp
  transforms/fftpack/r1f2kb.cpp
  transforms/fftpack/r1f3kf.cpp
  transforms/fftpack/r1f3kb.cpp
  transforms/fftpack/r1f4kf.cpp
  transforms/fftpack/r1f4kb.cpp
  transforms/fftpack/r1f5kf.cpp
  transforms/fftpack/r1f5kb.cpp
  transforms/fftpack/r1fgkf.cpp
  transforms/fftpack/r1fgkb.cpp
  transforms/fftpack/r1fg_sums.cpp
)

# On x86-64 outside Windows the passes and kernels once more, compiled with AVX (never FMA: the
# same bits as the copy above) into tv::fft_avx; RFFT1F and RFFT1B choose a copy at run time
# (fft_isa.h). Windows x64 is left out: GCC cannot align its stack for spilled AVX registers.
if(NOT WIN32 AND CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|amd64)$")
  set(tv_fft_avx_sources "")
  foreach(unit r1f2kf r1f2kb r1f3kf r1f3kb r1f4kf r1f4kb r1f5kf r1f5kb r1fgkf r1fgkb r1fg_sums
          rfftf1 rfftb1)
    list(APPEND tv_fft_avx_sources transforms/fftpack/avx/${unit}.cpp)
  endforeach()
  list(APPEND TV_CORE_SOURCES ${tv_fft_avx_sources})
  set_source_files_properties(${tv_fft_avx_sources} PROPERTIES COMPILE_OPTIONS -mavx)
  set_source_files_properties(transforms/fftpack/rfft1f.cpp transforms/fftpack/rfft1b.cpp
    transforms/fftpack/fft_isa.cpp PROPERTIES COMPILE_DEFINITIONS TV_FFT_HAVE_AVX)
endif()
