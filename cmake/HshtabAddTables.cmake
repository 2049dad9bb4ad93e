# hshtab_add_tables(): string tables built from text sources (and PO files) as part of a CMake
# build, put beside a program in the build tree and installed with it; hshtab_add_translations()
# and hshtab_copy_runtime_dlls() below. Installed with the hshtab package (find_package(hshtab)
# includes it) and used by hshtab's own tree.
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
# the build. The tables are installed to INSTALL_DESTINATION, by default where
# hshtab::Table::openFor() looks for them: "lang" beside the program on Windows
# (CMAKE_INSTALL_BINDIR/lang), CMAKE_INSTALL_DATADIR/PROJECT/lang elsewhere, PROJECT being the
# calling project's name; the target is compiled with HSHTAB_PROJECT_NAME defined to that name.
#
# The command that builds them: HSHTAB_COMMAND when set (a native `hshtab` for cross builds);
# otherwise hshtab::hshtab_cmd, the command of the package or of hshtab's own tree. A cross
# build without HSHTAB_COMMAND takes a native `hshtab` from the PATH, or runs hshtab::hshtab_cmd
# through CMAKE_CROSSCOMPILING_EMULATOR (hshtab's own tree always does, so that its tables come
# from its own command). The tables are the same bytes whichever runs. On Windows the program
# also gets the DLLs it needs beside it (hshtab_copy_runtime_dlls()).
include_guard(GLOBAL)
set(_HSHTAB_MODULE_DIR ${CMAKE_CURRENT_LIST_DIR})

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

# The folder tables are installed to by default, into `out`: "lang" beside the programs on
# Windows (CMAKE_INSTALL_BINDIR, or "bin"), CMAKE_INSTALL_DATADIR/PROJECT/lang elsewhere, as
# hshtab::Table::openFor() finds them from the program's own location.
function(_hshtab_tables_install_folder out)
  if(WIN32)
    set(bin bin)
    if(CMAKE_INSTALL_BINDIR)
      set(bin ${CMAKE_INSTALL_BINDIR})
    endif()
    set(${out} ${bin}/lang PARENT_SCOPE)
  else()
    set(data share)
    if(CMAKE_INSTALL_DATADIR)
      set(data ${CMAKE_INSTALL_DATADIR})
    endif()
    set(${out} ${data}/${PROJECT_NAME}/lang PARENT_SCOPE)
  endif()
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
    set(reviewed OFF)
    if(ARG_BASE AND NOT source STREQUAL base)
      set(reviewed ON)
    endif()
    if(extension STREQUAL ".po")
      set(text ${work}/${name}.txt)
      # One summary a source: the review's, where there is one, else the import's.
      set(quiet "")
      if(reviewed)
        set(quiet --quiet)
      endif()
      list(APPEND steps COMMAND ${command} po import ${quiet} ${source} ${text})
    endif()
    set(depends ${source} ${command_target})
    if(reviewed)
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
  hshtab_copy_runtime_dlls(${target})

  # Where hshtab::Table::openFor() looks: tablesFolder() of hshtab.hpp names the project.
  get_target_property(type ${target} TYPE)
  if(NOT type STREQUAL "INTERFACE_LIBRARY")
    target_compile_definitions(${target} PRIVATE HSHTAB_PROJECT_NAME="${PROJECT_NAME}")
  endif()

  if(NOT ARG_NO_INSTALL)
    if(NOT DEFINED ARG_INSTALL_DESTINATION)
      _hshtab_tables_install_folder(ARG_INSTALL_DESTINATION)
    endif()
    install(FILES ${tables} DESTINATION ${ARG_INSTALL_DESTINATION})
  endif()
endfunction()

# hshtab_add_translations(): a target that keeps the translators' PO files in step with the
# code and the base, run when asked (`cmake --build build --target TARGET_translations`, or
# `update_translations` for every such target), never by the default build.
#
#   hshtab_add_translations(TARGET BASE file PO_FILES file...
#                           [TEMPLATE file]               # default: BASE's name with ".pot"
#                           [PROJECT name]                # the POT's Project-Id-Version
#                           [SOURCES file...]             # more files to read for keys
#                           [KEYWORDS NAME:ARG...])       # wrappers of getString, as TR:1
#
# Keys are found at getString's second argument and at the C++ interface's calls,
# `text(KEY)` and `plural(KEY, N)` of hshtab::Table; KEYWORDS adds more. In order:
#   1. `hshtab extract --base BASE` over the target's C and C++ sources and resource scripts
#      (.rc, .rc2, .dlg) and SOURCES: each key used that BASE lacks is an error at FILE:LINE;
#   2. `hshtab po template BASE TEMPLATE`;
#   3. gettext's `msgmerge --update` of each PO file with the template (changed texts become
#      fuzzy, keeping the previous text; keys gone from BASE become obsolete).
# The keys BASE lacks do not stop the template and the merges, which stand on BASE alone; the
# target fails after them, so the keys are still fixed. A failed template or merge stops it.
# The PO files and the template are in the source tree, where they are kept; a new language
# starts from the template with msginit. Feed the PO files to hshtab_add_tables() as sources.
function(hshtab_add_translations target)
  cmake_parse_arguments(PARSE_ARGV 1 ARG "" "BASE;TEMPLATE;PROJECT" "PO_FILES;SOURCES;KEYWORDS")
  if(NOT TARGET ${target})
    message(FATAL_ERROR "hshtab_add_translations: '${target}' is not a target")
  endif()
  if(ARG_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "hshtab_add_translations: unknown arguments ${ARG_UNPARSED_ARGUMENTS}")
  endif()
  if(NOT ARG_BASE OR NOT ARG_PO_FILES)
    message(FATAL_ERROR "hshtab_add_translations: '${target}' needs a BASE and PO_FILES")
  endif()
  get_filename_component(base ${ARG_BASE} ABSOLUTE)
  if(NOT ARG_TEMPLATE)
    get_filename_component(name ${base} NAME_WLE)
    get_filename_component(folder ${base} DIRECTORY)
    set(ARG_TEMPLATE ${folder}/${name}.pot)
  endif()
  get_filename_component(template ${ARG_TEMPLATE} ABSOLUTE)
  if(NOT ARG_PROJECT)
    set(ARG_PROJECT ${PROJECT_NAME})
  endif()

  _hshtab_tables_command(command command_target)
  set(keywords --keyword text:1 --keyword plural:1,2)
  foreach(keyword ${ARG_KEYWORDS})
    list(APPEND keywords --keyword ${keyword})
  endforeach()
  set(sources "")
  foreach(source ${ARG_SOURCES})
    get_filename_component(source ${source} ABSOLUTE)
    list(APPEND sources ${source})
  endforeach()
  _hshtab_translations_target_sources(${target} target_sources)
  # The template names BASE relative to this folder, so that its references (and the PO
  # files') are the same in every checkout.
  file(RELATIVE_PATH base_reference ${CMAKE_CURRENT_SOURCE_DIR} ${base})

  set(merges "")
  find_package(Gettext QUIET)
  foreach(po ${ARG_PO_FILES})
    get_filename_component(po ${po} ABSOLUTE)
    if(GETTEXT_MSGMERGE_EXECUTABLE)
      list(APPEND merges COMMAND ${GETTEXT_MSGMERGE_EXECUTABLE} --update --backup=none
        --previous --no-wrap --quiet ${po} ${template})
    endif()
  endforeach()
  if(NOT GETTEXT_MSGMERGE_EXECUTABLE)
    set(merges COMMAND ${CMAKE_COMMAND} -E echo
      "hshtab_add_translations: gettext's msgmerge was not found; install gettext to merge the PO files"
      COMMAND ${CMAKE_COMMAND} -E false)
  endif()

  set(extract_status ${CMAKE_CURRENT_BINARY_DIR}/${target}_translations.extract-failed)
  add_custom_target(${target}_translations
    COMMAND ${CMAKE_COMMAND} -E rm -f ${extract_status}
    COMMAND ${CMAKE_COMMAND} -DFAILED=${extract_status} -P ${_HSHTAB_MODULE_DIR}/HshtabTranslations.cmake --
      ${command} extract ${keywords} --base ${base} ${target_sources} ${sources}
    COMMAND ${command} po template --project ${ARG_PROJECT} ${base_reference} ${template}
    ${merges}
    COMMAND ${CMAKE_COMMAND} -DFAILED=${extract_status} -P ${_HSHTAB_MODULE_DIR}/HshtabTranslations.cmake
    WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}
    COMMENT "Keys of ${target} against ${ARG_BASE}, the template and the PO files"
    COMMAND_EXPAND_LISTS VERBATIM)
  if(command_target)
    add_dependencies(${target}_translations ${command_target})
  endif()
  if(NOT TARGET update_translations)
    add_custom_target(update_translations)
  endif()
  add_dependencies(update_translations ${target}_translations)
endfunction()

# The target's C and C++ sources and resource scripts as absolute paths, into `out`: a
# generator expression, so that sources added after the call count too.
function(_hshtab_translations_target_sources target out)
  get_target_property(folder ${target} SOURCE_DIR)
  set(pattern "\\.(c|C|cc|cpp|CPP|cxx|c\\+\\+|h|H|hh|hpp|hxx|inl|ipp|rc|RC|rc2|dlg)$")
  set(all "$<FILTER:$<TARGET_PROPERTY:${target},SOURCES>,INCLUDE,${pattern}>")
  set(absolute_pattern "^(/|[A-Za-z]:)")
  set(absolute "$<FILTER:${all},INCLUDE,${absolute_pattern}>")
  set(relative "$<FILTER:${all},EXCLUDE,${absolute_pattern}>")
  set(${out} "${absolute};$<$<BOOL:${relative}>:${folder}/$<JOIN:${relative},$<SEMICOLON>${folder}/>>"
    PARENT_SCOPE)
endfunction()

# hshtab_copy_runtime_dlls(TARGET): on Windows, the DLLs a program needs are copied beside it
# after each link: hshtab.dll and what it needs (libgcc_s_dw2-1.dll and libwinpthread-1.dll
# on i686), and the toolchain's C++ runtime (libstdc++-6.dll, libgcc_s_seh-1.dll or
# libgcc_s_dw2-1.dll, libwinpthread-1.dll) where the program links it as DLLs. So the program
# runs from its build folder, by double-click or under Wine. hshtab_add_tables() calls it for
# each program it gives tables; elsewhere it does nothing.
function(hshtab_copy_runtime_dlls target)
  get_target_property(type ${target} TYPE)
  if(NOT WIN32 OR NOT type STREQUAL "EXECUTABLE")
    return()
  endif()
  get_property(done TARGET ${target} PROPERTY HSHTAB_RUNTIME_DLLS_COPIED)
  if(done)
    return()
  endif()
  set_property(TARGET ${target} PROPERTY HSHTAB_RUNTIME_DLLS_COPIED TRUE)
  if(NOT CMAKE_OBJDUMP)
    message(WARNING "hshtab_copy_runtime_dlls: no objdump (CMAKE_OBJDUMP) to read the imports "
      "of '${target}'; copy the DLLs it needs beside it yourself")
    return()
  endif()
  # After the folders of the imported DLLs (hshtab.dll's), those of the toolchain's runtime.
  set(folders "")
  set(compiler ${CMAKE_CXX_COMPILER})
  if(NOT compiler)
    set(compiler ${CMAKE_C_COMPILER})
  endif()
  foreach(dll libstdc++-6.dll libgcc_s_seh-1.dll libgcc_s_dw2-1.dll libwinpthread-1.dll)
    execute_process(COMMAND ${compiler} -print-file-name=${dll}
      OUTPUT_VARIABLE found OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    if(IS_ABSOLUTE "${found}" AND EXISTS "${found}")
      get_filename_component(found ${found} DIRECTORY)
      get_filename_component(found ${found} REALPATH)
      list(APPEND folders ${found})
    endif()
  endforeach()
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:${target}>
      "-DIMPORTED=$<TARGET_RUNTIME_DLLS:${target}>" "-DFOLDERS=${folders}"
      -DOBJDUMP=${CMAKE_OBJDUMP} -P ${_HSHTAB_MODULE_DIR}/HshtabRuntimeDlls.cmake
    VERBATIM)
endfunction()
