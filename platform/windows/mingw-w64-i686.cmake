# Cross-build for the reference target, 32-bit Windows, with Debian's mingw-w64.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(CMAKE_C_COMPILER i686-w64-mingw32-gcc)
set(CMAKE_CXX_COMPILER i686-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER i686-w64-mingw32-windres)
set(CMAKE_DLLTOOL i686-w64-mingw32-dlltool)
set(CMAKE_FIND_ROOT_PATH /usr/i686-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
# Boost.Math is header-only: the build uses the host's headers through a folder holding only them.
set(TV_BOOST_INCLUDE_DIR ${CMAKE_BINARY_DIR}/boost-include)
file(MAKE_DIRECTORY ${TV_BOOST_INCLUDE_DIR})
if(EXISTS /usr/include/boost AND NOT EXISTS ${TV_BOOST_INCLUDE_DIR}/boost)
  file(CREATE_LINK /usr/include/boost ${TV_BOOST_INCLUDE_DIR}/boost SYMBOLIC)
endif()
# Doubles in SSE2 registers, as the reference compiler's 32-bit code keeps them: x87's extended
# precision would round the library's formulas differently from every other target.
set(CMAKE_C_FLAGS_INIT "-msse2 -mfpmath=sse")
set(CMAKE_CXX_FLAGS_INIT "-msse2 -mfpmath=sse")
