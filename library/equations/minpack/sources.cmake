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
