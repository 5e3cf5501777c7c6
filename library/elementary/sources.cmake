# Real elementary functions, complex arithmetic and complex functions (paths relative to library/).
list(APPEND TV_CORE_SOURCES
  elementary/elementary.cpp
  elementary/elementary_x.cpp
  elementary/elementary_vba.cpp
  elementary/c99_complex.c
  elementary/complex_arithmetic.cpp
  elementary/complex_arithmetic_vba.cpp
  elementary/complex_functions.cpp
  elementary/complex_functions_x.cpp
  elementary/complex_functions_vba.cpp
)
