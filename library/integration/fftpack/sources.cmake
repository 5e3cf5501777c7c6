# FFTPACK: the real FFT (paths relative to library/).
list(APPEND TV_CORE_SOURCES
  integration/fftpack/rfft_vba.cpp
  integration/fftpack/rfft_c.cpp
  integration/fftpack/rfft1i.cpp
  integration/fftpack/rfft1f.cpp
  integration/fftpack/rfft1b.cpp
  integration/fftpack/rfft_checks.cpp
  integration/fftpack/rffti1.cpp
  integration/fftpack/rfftf1.cpp
  integration/fftpack/rfftb1.cpp
  integration/fftpack/r1f2kf.cpp
  integration/fftpack/r1f2kb.cpp
  integration/fftpack/r1f3kf.cpp
  integration/fftpack/r1f3kb.cpp
  integration/fftpack/r1f4kf.cpp
  integration/fftpack/r1f4kb.cpp
  integration/fftpack/r1f5kf.cpp
  integration/fftpack/r1f5kb.cpp
  integration/fftpack/r1fgkf.cpp
  integration/fftpack/r1fgkb.cpp
  integration/fftpack/r1fg_sums.cpp
)
