# Installation. The four deliverables go into one private folder, ${libdir}/tarvex, because each
# finds its siblings beside itself (the core library its message library, the add-ins the core
# library); the public headers into ${includedir}/tarvex, where they need nothing else. Programs
# find the core library through the CMake package (find_package(Tarvex), target Tarvex::Tarvex) or
# through pkg-config (tarvex.pc).
include(CMakePackageConfigHelpers)

set(TV_INSTALL_LIBDIR ${CMAKE_INSTALL_LIBDIR}/tarvex)
set(TV_INSTALL_INCLUDEDIR ${CMAKE_INSTALL_INCLUDEDIR}/tarvex)
set(TV_INSTALL_CMAKEDIR ${CMAKE_INSTALL_LIBDIR}/cmake/Tarvex)

install(TARGETS Tarvex EXPORT TarvexTargets
  LIBRARY DESTINATION ${TV_INSTALL_LIBDIR}
  RUNTIME DESTINATION ${TV_INSTALL_LIBDIR}
  ARCHIVE DESTINATION ${TV_INSTALL_LIBDIR})
foreach(deliverable Diagout_32 Tarvex_xll TarvexSolver_xll)
  if(TARGET ${deliverable})
    install(TARGETS ${deliverable}
      LIBRARY DESTINATION ${TV_INSTALL_LIBDIR}
      RUNTIME DESTINATION ${TV_INSTALL_LIBDIR}
      ARCHIVE DESTINATION ${TV_INSTALL_LIBDIR})
  endif()
endforeach()
install(FILES
  ${PROJECT_SOURCE_DIR}/include/tarvex.h
  ${PROJECT_SOURCE_DIR}/include/tarvex_vba.h
  ${PROJECT_SOURCE_DIR}/include/tarvex_callconv.h
  ${PROJECT_SOURCE_DIR}/include/tarvex_safearray.h
  DESTINATION ${TV_INSTALL_INCLUDEDIR})

# The CMake package. Before 1.0 a minor release may change the interface, so a request for 0.1 is
# met by 0.1.x only. The version file also refuses a package of the other width.
install(EXPORT TarvexTargets NAMESPACE Tarvex:: DESTINATION ${TV_INSTALL_CMAKEDIR})
configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/TarvexConfig.cmake.in
  ${PROJECT_BINARY_DIR}/TarvexConfig.cmake INSTALL_DESTINATION ${TV_INSTALL_CMAKEDIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/TarvexConfigVersion.cmake
  VERSION ${PROJECT_VERSION} COMPATIBILITY SameMinorVersion)
install(FILES ${PROJECT_BINARY_DIR}/TarvexConfig.cmake
  ${PROJECT_BINARY_DIR}/TarvexConfigVersion.cmake DESTINATION ${TV_INSTALL_CMAKEDIR})

# pkg-config, on ELF targets: the library has no lib prefix, so it is linked as -l:Tarvex.so, and it
# lives outside the loader's search path, so the program records the folder as its run path. The
# prefix is the one installed into (cmake --install --prefix may change it after configuring), so
# the file is completed when it is installed.
if(NOT WIN32)
  set(TV_PC_CORE_FILE ${TV_CORE_NAME}${CMAKE_SHARED_LIBRARY_SUFFIX})
  foreach(dir LIBDIR INCLUDEDIR)
    if(IS_ABSOLUTE "${TV_INSTALL_${dir}}")
      set(TV_PC_${dir} "${TV_INSTALL_${dir}}")
    else()
      set(TV_PC_${dir} "\${prefix}/${TV_INSTALL_${dir}}")
    endif()
  endforeach()
  configure_file(${CMAKE_CURRENT_LIST_DIR}/tarvex.pc.in ${PROJECT_BINARY_DIR}/tarvex.pc.in @ONLY)
  install(CODE "
    file(READ \"${PROJECT_BINARY_DIR}/tarvex.pc.in\" pc)
    string(REPLACE \"%prefix%\" \"\${CMAKE_INSTALL_PREFIX}\" pc \"\${pc}\")
    file(WRITE \"${PROJECT_BINARY_DIR}/tarvex.pc\" \"\${pc}\")")
  install(FILES ${PROJECT_BINARY_DIR}/tarvex.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
endif()
