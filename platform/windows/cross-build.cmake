# What a Windows cross-build makes beyond the core library and the message library: both add-ins,
# built into the same folder, so that the folder holds the four deliverables and nothing else.
add_subdirectory(${PROJECT_SOURCE_DIR}/addins ${CMAKE_BINARY_DIR}/addins)

# The import library for programs that call the core library: lib/lib<core>.dll.a. On 32-bit
# Windows it is made from the DLL so that C programs reach the stdcall entry points under the
# decorated names their prototypes ask for (include/tarvex_vba.h); the linker's own import library,
# which the worksheet add-in links against, has the plain names only.
set(tv_implib ${CMAKE_BINARY_DIR}/lib/lib${TV_CORE_NAME}.dll.a)
if(CMAKE_SIZEOF_VOID_P EQUAL 4)
  get_target_property(tv_core_exports Tarvex TV_EXPORT_LIST)
  add_custom_command(OUTPUT ${tv_implib}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/lib
    COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/stdcall-implib ${CMAKE_NM} ${CMAKE_DLLTOOL}
      $<TARGET_FILE:Tarvex> ${tv_core_exports} ${tv_implib}
    DEPENDS Tarvex ${CMAKE_CURRENT_LIST_DIR}/stdcall-implib ${tv_core_exports}
    VERBATIM)
else()
  add_custom_command(OUTPUT ${tv_implib}
    COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_LINKER_FILE:Tarvex> ${tv_implib}
    DEPENDS Tarvex VERBATIM)
endif()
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
