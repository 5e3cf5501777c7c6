# QUADPACK: the Gauss-Kronrod rules, QAG and QAGI (paths relative to library/).
list(APPEND TV_CORE_SOURCES
  integration/quadpack/gauss_kronrod_rule.cpp
  integration/quadpack/dqk15_r.cpp
  integration/quadpack/dqk21_r.cpp
  integration/quadpack/dqk31_r.cpp
  integration/quadpack/dqk41_r.cpp
  integration/quadpack/dqk51_r.cpp
  integration/quadpack/dqk61_r.cpp
  integration/quadpack/dqk15i_r.cpp
  integration/quadpack/adaptive_pieces.cpp
  integration/quadpack/dqpsrt.cpp
  integration/quadpack/dqelg.cpp
  integration/quadpack/dqage_r.cpp
  integration/quadpack/dqagie_r.cpp
  integration/quadpack/dqag_r.cpp
  integration/quadpack/dqagi.cpp
  integration/quadpack/quadpack_c.cpp
  integration/quadpack/quadpack_vba.cpp
)
