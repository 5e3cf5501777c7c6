# The export-list mechanism. Each deliverable has one list of the names it exports: one name a line,
# '#' starts a comment, and a name may be followed by '@N', its ordinal in the Windows export table.
# From it the build makes a version script for ELF targets, which hides every other symbol, and a
# module-definition file for Windows, which exports the names undecorated. With VERSION_NODE the
# version script puts the names in that version node (name@@NODE), so that a later release can add
# names in a node of its own while programs linked against this one keep binding to theirs.
#
#   tv_export_list(<target> <list file> [VERSION_NODE <node>])
function(tv_export_list target list_file)
  cmake_parse_arguments(E "" "VERSION_NODE" "" ${ARGN})
  get_filename_component(list_file ${list_file} ABSOLUTE)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${list_file})
  file(STRINGS ${list_file} lines)
  set(names "")
  set(entries "")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "#.*$" "" line "${line}")
    string(STRIP "${line}" line)
    if(NOT line STREQUAL "")
      list(APPEND entries "${line}")
      string(REGEX REPLACE "[ \t].*$" "" name "${line}")
      list(APPEND names ${name})
    endif()
  endforeach()
  set_property(TARGET ${target} PROPERTY TV_EXPORT_LIST ${list_file})
  set_property(TARGET ${target} PROPERTY TV_EXPORT_VERSION_NODE "${E_VERSION_NODE}")
  if(WIN32)
    set(def "EXPORTS\n")
    foreach(e IN LISTS entries)
      string(APPEND def "    ${e}\n")
    endforeach()
    set(def_file ${CMAKE_CURRENT_BINARY_DIR}/${target}.def)
    file(WRITE ${def_file} "${def}")
    target_sources(${target} PRIVATE ${def_file})
    # 32-bit stdcall functions are decorated (_Name@12); the fix-up binds the plain names of the
    # .def file to them, and --kill-at keeps the decoration out of the export table.
    target_link_options(${target} PRIVATE -Wl,--enable-stdcall-fixup -Wl,--kill-at)
  else()
    set(script "${E_VERSION_NODE} {\n  global:\n")
    foreach(n IN LISTS names)
      string(APPEND script "    ${n};\n")
    endforeach()
    string(APPEND script "  local:\n    *;\n};\n")
    set(script_file ${CMAKE_CURRENT_BINARY_DIR}/${target}.map)
    file(WRITE ${script_file} "${script}")
    target_link_options(${target} PRIVATE -Wl,--version-script=${script_file} -Wl,--no-undefined)
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${script_file})
  endif()
endfunction()
