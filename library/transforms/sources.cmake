# Transforms: the real FFT. One folder per family, each with its own list (paths relative to
# library/).
foreach(family fftpack)
  include(${CMAKE_CURRENT_LIST_DIR}/${family}/sources.cmake)
endforeach()
