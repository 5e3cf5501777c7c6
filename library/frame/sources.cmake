# Sources of subsystem 1 (paths relative to library/). The error hooks are listed apart: the core
# library links the empty ones, the tests may link recording ones in their place.
list(APPEND TV_CORE_SOURCES
  frame/diagout.cpp
  frame/report.cpp
  frame/lapack_drivers.cpp
  frame/dgecov.cpp
)
list(APPEND TV_CORE_HOOK_SOURCES frame/error_hooks.cpp)

# Machine constants, constant table, MT19937
list(APPEND TV_CORE_SOURCES
  frame/machine_constants.cpp
  frame/machine_constants_c.cpp
  frame/machine_constants_vba.cpp
  frame/mt19937.cpp
  frame/mt19937_entries.cpp
)

# SAFEARRAY routines, marshalling, LAPACK drivers' VBA layer
list(APPEND TV_CORE_SOURCES
  frame/work_memory.cpp
  frame/safearray_routines.cpp
  frame/array_marshalling.cpp
  frame/lapack_vba.cpp
)

# Real elementary functions, complex arithmetic and complex functions
list(APPEND TV_CORE_SOURCES
  frame/elementary.cpp
  frame/elementary_x.cpp
  frame/elementary_vba.cpp
  frame/c99_complex.c
  frame/complex_arithmetic.cpp
  frame/complex_arithmetic_vba.cpp
  frame/complex_functions.cpp
  frame/complex_functions_x.cpp
  frame/complex_functions_vba.cpp
)

# Special functions
list(APPEND TV_CORE_SOURCES
  frame/special_integrals.cpp
  frame/bessel.cpp
  frame/chebs.cpp
  frame/bessel_scaled.cpp
  frame/special_functions_x.cpp
  frame/special_functions_vba.cpp
)

# The reverse-communication frame every solver family shares, its C and its VBA side
list(APPEND TV_CORE_SOURCES
  frame/solver_frame.cpp
  frame/vba_solver_frame.cpp
)
