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

# UNCMIN: OPTIF0 and its driver
list(APPEND TV_CORE_SOURCES
  equations/chlhsn.cpp
  equations/choldc.cpp
  equations/hsnint.cpp
  equations/secfac.cpp
  equations/secunf.cpp
  equations/lltslv.cpp
  equations/forslv.cpp
  equations/mvmltu.cpp
  equations/mvmltl.cpp
  equations/mvmlts.cpp
  equations/sclmul.cpp
  equations/qrupdt.cpp
  equations/qraux1.cpp
  equations/qraux2.cpp
  equations/uncmin_common.cpp
  equations/optchk.cpp
  equations/optstp.cpp
  equations/fstofd_r.cpp
  equations/fstocd_r.cpp
  equations/sndofd_r.cpp
  equations/grdchk_r.cpp
  equations/heschk_r.cpp
  equations/lnsrch_r.cpp
  equations/tregup_r.cpp
  equations/dogstp.cpp
  equations/dogdrv_r.cpp
  equations/hookst.cpp
  equations/hookdr_r.cpp
  equations/optdrv_r.cpp
  equations/optif0_r.cpp
  equations/optif0_c.cpp
  equations/optif0_vba.cpp
)
