# Integration: quadrature and initial value problems. One folder per family, each with its own list
# (paths relative to library/).
foreach(family quadpack derkf)
  include(${CMAKE_CURRENT_LIST_DIR}/${family}/sources.cmake)
endforeach()
