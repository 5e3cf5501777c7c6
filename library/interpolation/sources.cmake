# Interpolation: piecewise cubic Hermite interpolation. One folder per family, each with its own
# list (paths relative to library/).
foreach(family pchip)
  include(${CMAKE_CURRENT_LIST_DIR}/${family}/sources.cmake)
endforeach()
