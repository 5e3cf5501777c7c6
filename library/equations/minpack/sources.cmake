# MINPACK: the hybrid method (HYBRD1), Levenberg-Marquardt (LMDIF1) and the routines they share
# (paths relative to library/).
list(APPEND TV_CORE_SOURCES
  equations/minpack/dpmpar.cpp
  equations/minpack/enorm.cpp
  equations/minpack/qrfac.cpp
  equations/minpack/fdjac1_r.cpp
  equations/minpack/dogleg.cpp
  equations/minpack/qform.cpp
  equations/minpack/r1updt.cpp
  equations/minpack/r1mpyq.cpp
  equations/minpack/hybrd_r.cpp
  equations/minpack/hybrd1_r.cpp
  equations/minpack/hybrd1_c.cpp
  equations/minpack/hybrd1_vba.cpp
  equations/minpack/qrsolv.cpp
  equations/minpack/lmpar.cpp
  equations/minpack/fdjac2_r.cpp
  equations/minpack/lmdif_r.cpp
  equations/minpack/lmdif1_r.cpp
  equations/minpack/lmdif1_c.cpp
  equations/minpack/lmdif1_vba.cpp
)

# MINPACK's zero fills and copies run over a few elements at a time: GCC keeps them as loops rather
# than calls of the C library's memset and memcpy, which cost more than the whole loop at these
# sizes (measured: a 16-byte memset made DOGLEG a third slower).
set(TV_MINPACK_SOURCES ${TV_CORE_SOURCES})
list(FILTER TV_MINPACK_SOURCES INCLUDE REGEX "^equations/minpack/")
set_source_files_properties(${TV_MINPACK_SOURCES} PROPERTIES
  COMPILE_OPTIONS "$<$<CXX_COMPILER_ID:GNU>:-fno-tree-loop-distribute-patterns>")
