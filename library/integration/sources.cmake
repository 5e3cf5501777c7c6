# Sources of subsystem 3 (paths relative to library/).

# Real FFT
list(APPEND TV_CORE_SOURCES
)

# Piecewise cubic Hermite interpolation
list(APPEND TV_CORE_SOURCES
  integration/pchip_checks.cpp
  integration/dpchsp.cpp
  integration/dpchdf.cpp
  integration/dpchfe.cpp
  integration/dchfev.cpp
  integration/dpchia.cpp
  integration/dpchid.cpp
  integration/dchfie.cpp
  integration/pchip_c.cpp
  integration/pchip_vba.cpp
)
