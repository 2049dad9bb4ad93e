# hshtab_add_tables(): string tables built from text sources (and PO files) as part of a CMake
# build, put beside a program in the build tree and installed with it. Installed with the hshtab
# package (find_package(hshtab) includes it) and used by hshtab's own tree.
#
#   hshtab_add_tables(TARGET SOURCES file...
#                     [BASE file]                   # review each other source against it
#                     [DESTINATION dir]             # below the target's output folder; default "."
#                     [INSTALL_DESTINATION dir | NO_INSTALL])
#
# Each source gives one table named after it with ".hsh" in place of its last extension
# (strings.cz.txt gives strings.cz.hsh), rebuilt when the source changes. A source ending in
# ".po" is first turned into a text source by `hshtab po import`. With BASE, every other source
# is checked by `hshtab check --against BASE` before its table is built, so a review error fails
# the build. The tables are installed to INSTALL_DESTINATION, by default DESTINATION below the
# folder programs are installed to (CMAKE_INSTALL_BINDIR, or "bin"): beside the program there too.
#
# The command that builds them: HSHTAB_COMMAND when set (a native `hshtab` for cross builds);
# otherwise hshtab::hshtab_cmd, the command of the package or of hshtab's own tree. A cross
# build without HSHTAB_COMMAND takes a native `hshtab` from the PATH, or runs hshtab::hshtab_cmd
# through CMAKE_CROSSCOMPILING_EMULATOR (hshtab's own tree always does, so that its tables come
# from its own command). The tables are the same bytes whichever runs.
include_guard(GLOBAL)

set(HSHTAB_COMMAND "" CACHE FILEPATH "The hshtab command that builds string tables (empty: hshtab::hshtab_cmd)")

# The words that run the command, into `out`, and the target a table depends on into `out_target`.
function(_hshtab_tables_command out out_target)
  set(${out_target} "" PARENT_SCOPE)
  if(HSHTAB_COMMAND)
    set(${out} ${HSHTAB_COMMAND} PARENT_SCOPE)
    return()
  endif()
  if(TARGET hshtab::hshtab_cmd AND NOT CMAKE_CROSSCOMPILING)
    set(${out} $<TARGET_FILE:hshtab::hshtab_cmd> PARENT_SCOPE)
    set(${out_target} hshtab::hshtab_cmd PARENT_SCOPE)
    return()
  endif()
  if(CMAKE_CROSSCOMPILING)
    set(emulated "")
    if(TARGET hshtab::hshtab_cmd AND CMAKE_CROSSCOMPILING_EMULATOR)
      set(emulated ${CMAKE_CROSSCOMPILING_EMULATOR} $<TARGET_FILE:hshtab::hshtab_cmd>)
      get_target_property(imported hshtab::hshtab_cmd IMPORTED)
      if(NOT imported)
        # hshtab's own tree: its command, not an installed one of another version.
        set(${out} ${emulated} PARENT_SCOPE)
        set(${out_target} hshtab::hshtab_cmd PARENT_SCOPE)
        return()
      endif()
    endif()
    # Only the build machine's own PATH: the prefixes searched for the target's libraries may
    # hold the target's hshtab.exe, which the build machine cannot run.
    find_program(HSHTAB_NATIVE_COMMAND hshtab NO_CMAKE_FIND_ROOT_PATH NO_PACKAGE_ROOT_PATH
      NO_CMAKE_PATH NO_CMAKE_ENVIRONMENT_PATH)
    if(HSHTAB_NATIVE_COMMAND)
      set(${out} ${HSHTAB_NATIVE_COMMAND} PARENT_SCOPE)
      return()
    endif()
    if(emulated)
      set(${out} ${emulated} PARENT_SCOPE)
      set(${out_target} hshtab::hshtab_cmd PARENT_SCOPE)
      return()
    endif()
  endif()
  message(FATAL_ERROR "hshtab_add_tables: no hshtab command to run on this machine; set "
    "HSHTAB_COMMAND to a native hshtab (cross builds), or find_package(hshtab) first")
endfunction()

# The folder the target's file lands in, known at configure time (an OUTPUT may not name a
# target's file), with the configuration's subfolder of multi-configuration generators.
function(_hshtab_tables_output_folder target out)
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "EXECUTABLE" OR (WIN32 AND type STREQUAL "SHARED_LIBRARY"))
    get_target_property(folder ${target} RUNTIME_OUTPUT_DIRECTORY)
  elseif(type STREQUAL "SHARED_LIBRARY" OR type STREQUAL "MODULE_LIBRARY")
    get_target_property(folder ${target} LIBRARY_OUTPUT_DIRECTORY)
  else()
    set(folder "")
  endif()
  if(NOT folder)
    get_target_property(folder ${target} BINARY_DIR)
  endif()
  get_property(multi_config GLOBAL PROPERTY GENERATOR_IS_MULTI_CONFIG)
  if(multi_config AND NOT folder MATCHES "\\$<")
    string(APPEND folder "/$<CONFIG>")
  endif()
  set(${out} ${folder} PARENT_SCOPE)
endfunction()

function(hshtab_add_tables target)
  cmake_parse_arguments(PARSE_ARGV 1 ARG "NO_INSTALL" "BASE;DESTINATION;INSTALL_DESTINATION"
    "SOURCES")
  if(NOT TARGET ${target})
    message(FATAL_ERROR "hshtab_add_tables: '${target}' is not a target")
  endif()
  if(ARG_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "hshtab_add_tables: unknown arguments ${ARG_UNPARSED_ARGUMENTS}")
  endif()
  if(NOT ARG_SOURCES)
    message(FATAL_ERROR "hshtab_add_tables: no SOURCES for '${target}'")
  endif()
  if(NOT DEFINED ARG_DESTINATION)
    set(ARG_DESTINATION .)
  endif()
  get_target_property(aliased ${target} ALIASED_TARGET)
  if(aliased)
    set(target ${aliased})
  endif()

  _hshtab_tables_command(command command_target)
  _hshtab_tables_output_folder(${target} folder)
  set(folder ${folder}/${ARG_DESTINATION})
  set(work ${CMAKE_CURRENT_BINARY_DIR}/hshtab_tables/${target})
  if(ARG_BASE)
    get_filename_component(base ${ARG_BASE} ABSOLUTE)
  endif()

  set(tables "")
  foreach(source ${ARG_SOURCES})
    get_filename_component(source ${source} ABSOLUTE)
    get_filename_component(name ${source} NAME_WLE)
    get_filename_component(extension ${source} LAST_EXT)
    set(table ${folder}/${name}.hsh)
    if(table IN_LIST tables)
      message(FATAL_ERROR "hshtab_add_tables: two sources of '${target}' make ${name}.hsh")
    endif()

    set(text ${source})
    set(steps "")
    if(extension STREQUAL ".po")
      set(text ${work}/${name}.txt)
      list(APPEND steps COMMAND ${command} po import ${source} ${text})
    endif()
    set(depends ${source} ${command_target})
    if(ARG_BASE AND NOT source STREQUAL base)
      list(APPEND steps COMMAND ${command} check --against ${base} ${text})
      list(APPEND depends ${base})
    endif()
    list(APPEND steps COMMAND ${command} build ${text} ${table})

    add_custom_command(OUTPUT ${table}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${folder} ${work}
      ${steps}
      MAIN_DEPENDENCY ${source} DEPENDS ${depends}
      COMMENT "Building string table ${name}.hsh"
      VERBATIM)
    list(APPEND tables ${table})
  endforeach()

  # A target of its own, so that the tables may be added to a target of another folder.
  get_property(count TARGET ${target} PROPERTY HSHTAB_TABLE_SETS)
  if(NOT count)
    set(count 0)
  endif()
  math(EXPR count "${count} + 1")
  set_property(TARGET ${target} PROPERTY HSHTAB_TABLE_SETS ${count})
  add_custom_target(${target}_hshtab_tables_${count} DEPENDS ${tables})
  add_dependencies(${target} ${target}_hshtab_tables_${count})

  if(NOT ARG_NO_INSTALL)
    if(NOT DEFINED ARG_INSTALL_DESTINATION)
      set(bin bin)
      if(CMAKE_INSTALL_BINDIR)
        set(bin ${CMAKE_INSTALL_BINDIR})
      endif()
      set(ARG_INSTALL_DESTINATION ${bin}/${ARG_DESTINATION})
    endif()
    install(FILES ${tables} DESTINATION ${ARG_INSTALL_DESTINATION})
  endif()
endfunction()
