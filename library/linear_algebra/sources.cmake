# Linear algebra (paths relative to library/): the LAPACK drivers, dgecov and their VBA layer.
list(APPEND TV_CORE_SOURCES
  linear_algebra/lapack_drivers.cpp
  linear_algebra/dgecov.cpp
  linear_algebra/lapack_vba.cpp
)
