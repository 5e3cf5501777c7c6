# Sources of subsystem 3 (paths relative to library/).

# Real FFT
list(APPEND TV_CORE_SOURCES
  integration/rfft_vba.cpp
  integration/rfft_c.cpp
  integration/rfft1i.cpp
  integration/rfft1f.cpp
  integration/rfft1b.cpp
  integration/rfft_checks.cpp
  integration/rffti1.cpp
  integration/rfftf1.cpp
  integration/rfftb1.cpp
  integration/r1f2kf.cpp
  integration/r1f2kb.cpp
  integration/r1f3kf.cpp
  integration/r1f3kb.cpp
  integration/r1f4kf.cpp
  integration/r1f4kb.cpp
  integration/r1f5kf.cpp
  integration/r1f5kb.cpp
  integration/r1fgkf.cpp
  integration/r1fgkb.cpp
  integration/r1fg_sums.cpp
)

# Piecewise cubic Hermite interpolation
list(APPEND TV_CORE_SOURCES
  integration/pchip_checks.cpp
  integration/dpchsp.cpp
  integration/dpchdf.cpp
  integration/dpchfe.cpp
  integration/dchfev.cpp
  integration/dpchia.cpp
  integration/dpchid.cpp
  integration/dchfie.cpp
  integration/pchip_c.cpp
  integration/pchip_vba.cpp
)

# Quadrature (QUADPACK's 15-point rule, QAG and QAGI)
list(APPEND TV_CORE_SOURCES
  integration/gauss_kronrod_rule.cpp
  integration/dqk15_r.cpp
  integration/dqk21_r.cpp
  integration/dqk31_r.cpp
  integration/dqk41_r.cpp
  integration/dqk51_r.cpp
  integration/dqk61_r.cpp
  integration/dqk15i_r.cpp
  integration/adaptive_pieces.cpp
  integration/dqpsrt.cpp
  integration/dqelg.cpp
  integration/dqage_r.cpp
  integration/dqagie_r.cpp
  integration/dqag_r.cpp
  integration/dqagi.cpp
  integration/quadpack_c.cpp
  integration/quadpack_vba.cpp
)

# Initial value problems
list(APPEND TV_CORE_SOURCES
  integration/dhvnrm.cpp
  integration/dhstrt_r.cpp
  integration/ddefeh_r.cpp
  integration/drkfs_r.cpp
  integration/dderkf_r.cpp
  integration/dderkf_int.cpp
  integration/derkf_c.cpp
  integration/derkf_vba.cpp
)
