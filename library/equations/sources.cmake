# Sources of subsystem 2 (paths relative to library/).

# Solver frame, zero finder, Brent minimiser
list(APPEND TV_CORE_SOURCES
  equations/solver_frame.cpp
  equations/dfzero_r.cpp
  equations/dfzero_c.cpp
  equations/dfmin_r.cpp
  equations/dfmin_c.cpp
  equations/vba_solver_frame.cpp
  equations/dfzero_vba.cpp
  equations/dfmin_vba.cpp
)

# Zeros of real polynomials
list(APPEND TV_CORE_SOURCES
  equations/cpevl.cpp
  equations/cpzero.cpp
  equations/rpzero2.cpp
  equations/rpzero2_c.cpp
  equations/rpzero2_vba.cpp
)

# MINPACK's shared routines (HYBRD and LMDIF)
list(APPEND TV_CORE_SOURCES
  equations/dpmpar.cpp
  equations/enorm.cpp
  equations/qrfac.cpp
)

# Systems of nonlinear equations (HYBRD1)
list(APPEND TV_CORE_SOURCES
  equations/fdjac1_r.cpp
  equations/dogleg.cpp
  equations/qform.cpp
  equations/r1updt.cpp
  equations/r1mpyq.cpp
  equations/hybrd_r.cpp
  equations/hybrd1_r.cpp
  equations/hybrd1_c.cpp
  equations/hybrd1_vba.cpp
)

# Nonlinear least squares (MINPACK's LMDIF1)
list(APPEND TV_CORE_SOURCES
  equations/qrsolv.cpp
  equations/lmpar.cpp
  equations/fdjac2_r.cpp
  equations/lmdif_r.cpp
  equations/lmdif1_r.cpp
  equations/lmdif1_c.cpp
  equations/lmdif1_vba.cpp
)
