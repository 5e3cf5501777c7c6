# What the two Windows cross-builds share; each width's toolchain file sets TV_MINGW_TRIPLET and
# CMAKE_SYSTEM_PROCESSOR, then includes this file.
#
# Debian's mingw-w64 compilers with the win32 thread model: nothing in the deliverables creates a
# thread, and this model's run time needs no threads DLL beside them.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_C_COMPILER ${TV_MINGW_TRIPLET}-gcc-win32)
set(CMAKE_CXX_COMPILER ${TV_MINGW_TRIPLET}-g++-win32)
# LAPACK and BLAS are compiled from Fortran into the core library (platform/windows/lapack).
set(CMAKE_Fortran_COMPILER ${TV_MINGW_TRIPLET}-gfortran-win32)
set(CMAKE_RC_COMPILER ${TV_MINGW_TRIPLET}-windres)
set(CMAKE_DLLTOOL ${TV_MINGW_TRIPLET}-dlltool)
set(CMAKE_FIND_ROOT_PATH /usr/${TV_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# Boost.Math is header-only: the build uses the host's headers through a folder holding only them.
set(TV_BOOST_INCLUDE_DIR ${CMAKE_BINARY_DIR}/boost-include)
file(MAKE_DIRECTORY ${TV_BOOST_INCLUDE_DIR})
if(EXISTS /usr/include/boost AND NOT EXISTS ${TV_BOOST_INCLUDE_DIR}/boost)
  file(CREATE_LINK /usr/include/boost ${TV_BOOST_INCLUDE_DIR}/boost SYMBOLIC)
endif()
# The compiler's run time is linked into every module, so that the deliverables (and the test
# programs) import nothing but the system's DLLs.
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static-libgcc -static-libstdc++")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "-static-libgcc -static-libstdc++")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static-libgcc -static-libstdc++")
# ctest runs the test programs under Wine (platform/windows/wine-run).
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/wine-run)
