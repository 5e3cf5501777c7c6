# Cross-build for the reference target, 32-bit Windows, with Debian's mingw-w64.
set(CMAKE_SYSTEM_PROCESSOR i686)
set(TV_MINGW_TRIPLET i686-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-common.cmake)
# Doubles in SSE2 registers, as the reference compiler's 32-bit code keeps them: x87's extended
# precision would round the library's formulas differently from every other target.
set(CMAKE_C_FLAGS_INIT "-msse2 -mfpmath=sse")
set(CMAKE_CXX_FLAGS_INIT "-msse2 -mfpmath=sse")
set(CMAKE_Fortran_FLAGS_INIT "-msse2 -mfpmath=sse")
