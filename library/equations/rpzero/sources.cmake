# Zeros of real polynomials: RPZERO2 over CPZERO and CPEVL (paths relative to library/).
list(APPEND TV_CORE_SOURCES
  equations/rpzero/cpevl.cpp
  equations/rpzero/cpzero.cpp
  equations/rpzero/rpzero2.cpp
  equations/rpzero/rpzero2_c.cpp
  equations/rpzero/rpzero2_vba.cpp
)
