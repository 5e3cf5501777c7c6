# Sources of subsystem 3, quadrature, initial value problems, interpolation and the FFT: one
# folder per family, each with its own list (paths relative to library/).
foreach(family fftpack pchip quadpack derkf)
  include(${CMAKE_CURRENT_LIST_DIR}/${family}/sources.cmake)
endforeach()
