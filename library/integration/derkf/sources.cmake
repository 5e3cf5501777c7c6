# DERKF: Runge-Kutta-Fehlberg for initial value problems (paths relative to library/).
list(APPEND TV_CORE_SOURCES
  integration/derkf/dhvnrm.cpp
  integration/derkf/dhstrt_r.cpp
  integration/derkf/ddefeh_r.cpp
  integration/derkf/drkfs_r.cpp
  integration/derkf/dderkf_r.cpp
  integration/derkf/dderkf_int.cpp
  integration/derkf/derkf_c.cpp
  integration/derkf/derkf_vba.cpp
)
