# What every family shares (paths relative to library/): the error report and the dispatch to the
# message library, the work memory, the SAFEARRAY routines and the marshalling of the VBA layer,
# and the reverse-communication frame of the solver families, its C and its VBA side. The error
# hooks are listed apart: the core library links the empty ones, the tests may link recording ones
# in their place.
list(APPEND TV_CORE_SOURCES
  frame/diagout.cpp
  frame/report.cpp
  frame/work_memory.cpp
  frame/safearray_routines.cpp
  frame/array_marshalling.cpp
  frame/solver_frame.cpp
  frame/vba_solver_frame.cpp
)
list(APPEND TV_CORE_HOOK_SOURCES frame/error_hooks.cpp)
