# The machine constants, the IEEE special values, the constant table and LAPACK's dlamch, slamch and
# lsame, in all three layers (paths relative to library/).
list(APPEND TV_CORE_SOURCES
  machine_constants/machine_constants.cpp
  machine_constants/machine_constants_c.cpp
  machine_constants/machine_constants_vba.cpp
)
