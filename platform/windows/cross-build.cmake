# What a Windows cross-build makes beyond the core library and the message library: both add-ins,
# built into the same folder, so that the folder holds the four deliverables and nothing else.
add_subdirectory(${PROJECT_SOURCE_DIR}/addins ${CMAKE_BINARY_DIR}/addins)

# The import library for programs that call the core library, in lib/ (on 32-bit Windows it binds
# the stdcall entry points' decorated names, see library/CMakeLists.txt).
set(tv_implib ${CMAKE_BINARY_DIR}/lib/lib${TV_CORE_NAME}.dll.a)
add_custom_command(OUTPUT ${tv_implib}
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_LINKER_FILE:Tarvex> ${tv_implib}
  DEPENDS Tarvex VERBATIM)
add_custom_target(tv_import_library ALL DEPENDS ${tv_implib})

# Windows does not look in a DLL's own folder for the DLLs it imports. The worksheet add-in carries
# a manifest that names the core library as a file of its own assembly, so the loader takes the core
# from the add-in's folder even when the add-in is loaded by a plain LoadLibrary.
enable_language(RC)
if(CMAKE_SIZEOF_VOID_P EQUAL 4)
  set(TV_MANIFEST_ARCHITECTURE x86)
else()
  set(TV_MANIFEST_ARCHITECTURE amd64)
endif()
configure_file(${CMAKE_CURRENT_LIST_DIR}/worksheet_addin.manifest.in
  ${CMAKE_BINARY_DIR}/addins/worksheet_addin.manifest @ONLY)
# Resource 2 of type 24: the manifest the loader reads for a DLL's own imports.
file(WRITE ${CMAKE_BINARY_DIR}/addins/worksheet_addin.rc
  "2 24 \"${CMAKE_BINARY_DIR}/addins/worksheet_addin.manifest\"\n")
target_sources(Tarvex_xll PRIVATE ${CMAKE_BINARY_DIR}/addins/worksheet_addin.rc)

# The tests (unless they are switched off, see the top-level CMakeLists.txt). GoogleTest is built from Debian's source (package googletest) with the cross compiler;
# hosts/vba makes the SAFEARRAYs of the unit tests as on Linux. ctest runs each test program under
# Wine, with the system locale English and the deliverables' folder on the search path; programs
# with Japanese cases run a second time with the system locale Japanese (on Windows the reports'
# language follows the system locale, which a process cannot change). The Windows test programs
# (tests/windows) load what they test by full path, with nothing on the search path. Test programs
# stay out of the deliverables' folder.
if(NOT tv_tests)
  return()
endif()
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
# The win32 thread model's C++ library has no std::mutex, which only GoogleTest's helper for its own
# threading tests (Notification) uses: that helper comes from gtest_notification.h.
target_compile_options(gtest PUBLIC
  $<$<COMPILE_LANGUAGE:CXX>:-include ${CMAKE_CURRENT_LIST_DIR}/gtest_notification.h>)
add_subdirectory(${PROJECT_SOURCE_DIR}/hosts/vba ${CMAKE_BINARY_DIR}/hosts/vba)

set(TV_WINE_PREFIX ${CMAKE_BINARY_DIR}/wineprefix)
# Windows takes forward slashes in a path too.
set(TV_OUTPUT_DIR_WINDOWS "Z:${TV_OUTPUT_DIR}")
# tv_add_cross_test(<target> [VARIANT <name> ENVIRONMENT <variables>...]): a test program for
# ctest, by the lists below; a variant runs it once more, with more environment variables.
function(tv_add_cross_test name)
  cmake_parse_arguments(T "" "VARIANT" "ENVIRONMENT" ${ARGN})
  set(path "WINEPATH=${TV_OUTPUT_DIR_WINDOWS}")
  if(name IN_LIST TV_NO_PATH_TESTS)
    set(path "")
  endif()
  set(locales en_US)
  if(name IN_LIST TV_JAPANESE_TESTS)
    list(APPEND locales ja_JP)
  endif()
  set(suffix "")
  if(T_VARIANT)
    set(suffix .${T_VARIANT})
  endif()
  foreach(locale IN LISTS locales)
    add_test(NAME ${name}.${locale}${suffix} COMMAND ${name})
    set_tests_properties(${name}.${locale}${suffix} PROPERTIES ENVIRONMENT
      "WINEPREFIX=${TV_WINE_PREFIX};LC_ALL=${locale}.UTF-8;TV_BIN=${TV_OUTPUT_DIR_WINDOWS};${path};${T_ENVIRONMENT}")
  endforeach()
endfunction()
# Programs with Japanese cases; programs that find the deliverables by their folder alone.
set(TV_JAPANESE_TESTS vxerrout_test lapack_drivers_test pchip_entry_test vba_caller_test
  xll_host_test)
set(TV_NO_PATH_TESTS vba_caller_test xll_host_test)

# Some tests use the M_ constants of <math.h>, which mingw-w64 declares in strict C++ on request.
add_compile_definitions(_USE_MATH_DEFINES)
set(TV_TEST_OUTPUT_DIR ${CMAKE_BINARY_DIR}/tests)
set(TV_TEST_DIRS platform errmsg ${TV_LIBRARY_FOLDERS} windows)
enable_testing()
add_subdirectory(${PROJECT_SOURCE_DIR}/tests ${CMAKE_BINARY_DIR}/tests-build)
