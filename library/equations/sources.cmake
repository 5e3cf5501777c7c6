# Sources of subsystem 2, equations and minimisation: one folder per family, each with its own
# list (paths relative to library/).
foreach(family fzero fmin rpzero minpack uncmin)
  include(${CMAKE_CURRENT_LIST_DIR}/${family}/sources.cmake)
endforeach()
