# PCHIP: piecewise cubic Hermite interpolation (paths relative to library/).
list(APPEND TV_CORE_SOURCES
  interpolation/pchip/pchip_checks.cpp
  interpolation/pchip/dpchsp.cpp
  interpolation/pchip/dpchdf.cpp
  interpolation/pchip/dpchfe.cpp
  interpolation/pchip/dchfev.cpp
  interpolation/pchip/dpchia.cpp
  interpolation/pchip/dpchid.cpp
  interpolation/pchip/dchfie.cpp
  interpolation/pchip/pchip_c.cpp
  interpolation/pchip/pchip_vba.cpp
)
