# Equations and minimisation: zeros of a function of one variable and of real polynomials, a
# minimum in one variable, nonlinear systems and least squares, and unconstrained minimisation. One
# folder per family, each with its own list (paths relative to library/).
foreach(family fzero fmin rpzero minpack uncmin)
  include(${CMAKE_CURRENT_LIST_DIR}/${family}/sources.cmake)
endforeach()
