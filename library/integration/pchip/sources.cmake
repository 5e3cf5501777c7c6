# PCHIP: piecewise cubic Hermite interpolation (paths relative to library/).
list(APPEND TV_CORE_SOURCES
  integration/pchip/pchip_checks.cpp
  integration/pchip/dpchsp.cpp
  integration/pchip/dpchdf.cpp
  integration/pchip/dpchfe.cpp
  integration/pchip/dchfev.cpp
  integration/pchip/dpchia.cpp
  integration/pchip/dpchid.cpp
  integration/pchip/dchfie.cpp
  integration/pchip/pchip_c.cpp
  integration/pchip/pchip_vba.cpp
)
