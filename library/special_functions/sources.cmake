# Special functions (paths relative to library/): the logarithmic and exponential integrals,
# digamma, the Bessel functions with their tables, the complete elliptic integrals and Chebyshev
# series.
list(APPEND TV_CORE_SOURCES
  special_functions/special_integrals.cpp
  special_functions/bessel.cpp
  special_functions/bessel_tiny.cpp
  special_functions/double_double.cpp
  special_functions/chebs.cpp
  special_functions/bessel_scaled.cpp
  special_functions/special_functions_x.cpp
  special_functions/special_functions_vba.cpp
)
