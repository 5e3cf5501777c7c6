# DFZERO: a zero of a function of one variable (paths relative to library/).
list(APPEND TV_CORE_SOURCES
  equations/fzero/dfzero_r.cpp
  equations/fzero/dfzero_c.cpp
  equations/fzero/dfzero_vba.cpp
)
