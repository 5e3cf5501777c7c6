# DFMIN: Brent's minimiser of a function of one variable (paths relative to library/).
list(APPEND TV_CORE_SOURCES
  equations/fmin/dfmin_r.cpp
  equations/fmin/dfmin_c.cpp
  equations/fmin/dfmin_vba.cpp
)
