# Packages through CPack (`cpack` in a build folder): on Linux three Debian packages split the
# Debian way (libhshtab0 the shared library, libhshtab-dev what a build needs, hshtab the
# command); for the Windows presets one .zip of everything `cmake --install` puts down.
set(CPACK_PACKAGE_NAME hshtab)
set(CPACK_PACKAGE_VENDOR "The hshtab developers")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "string tables for desktop user interfaces")
set(CPACK_PACKAGE_CONTACT ${HSHTAB_PACKAGE_CONTACT})
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/packages)

if(WIN32)
  set(CPACK_GENERATOR ZIP)
  if(CMAKE_SIZEOF_VOID_P EQUAL 8)
    set(CPACK_SYSTEM_NAME windows-x64)
  else()
    set(CPACK_SYSTEM_NAME windows-x86)
  endif()
else()
  set(CPACK_GENERATOR DEB)
  set(CPACK_DEB_COMPONENT_INSTALL ON)
  set(CPACK_COMPONENTS_ALL runtime development command)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
  set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS_POLICY ">=")
  set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
  # Each package's description: its summary line, then paragraphs (CPack indents them).
  unset(CPACK_PACKAGE_DESCRIPTION_SUMMARY)
  set(about "hshtab gives desktop applications their user-interface texts from compact\n"
            "string tables: a build step turns text sources of KEY=value entries into table\n"
            "files, and the library maps a table read-only and looks texts up by key.\n\n")
  string(REPLACE ";" "" about "${about}")

  set(CPACK_DEBIAN_RUNTIME_PACKAGE_NAME ${HSHTAB_DEBIAN_RUNTIME_PACKAGE})
  set(CPACK_DEBIAN_RUNTIME_PACKAGE_SECTION libs)
  set(CPACK_COMPONENT_RUNTIME_DESCRIPTION
    "string tables for desktop user interfaces (shared library)\n${about}This package holds the shared library.")
  # ldconfig runs through dpkg's trigger, so the package has no maintainer scripts: CPack's own
  # would call it directly (finish_packages.cmake removes them), and an empty postrm would keep
  # a removed package in dpkg's "rc" state. The symbols file names the version each export first came with; the package test
  # holds it against the library with dpkg-gensymbols.
  set(CPACK_DEBIAN_RUNTIME_PACKAGE_CONTROL_EXTRA ${CMAKE_SOURCE_DIR}/cmake/debian/triggers
    ${CMAKE_SOURCE_DIR}/cmake/debian/symbols)
  set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
  # The library and its development files install side by side for several architectures
  # (multiarch folders; the header and documents are the same bytes on each); the command
  # serves any of them, since tables are the same bytes everywhere.
  set(CPACK_HSHTAB_MULTI_ARCH ${HSHTAB_DEBIAN_RUNTIME_PACKAGE}=same
    ${HSHTAB_DEBIAN_DEVELOPMENT_PACKAGE}=same ${HSHTAB_DEBIAN_COMMAND_PACKAGE}=foreign)
  set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_SOURCE_DIR}/cmake/debian/finish_packages.cmake)

  set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_NAME ${HSHTAB_DEBIAN_DEVELOPMENT_PACKAGE})
  set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_SECTION libdevel)
  # The CMake package names the command (hshtab::hshtab_cmd), and builds need it for tables.
  set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_DEPENDS
    "${HSHTAB_DEBIAN_RUNTIME_PACKAGE} (= ${PROJECT_VERSION}), ${HSHTAB_DEBIAN_COMMAND_PACKAGE} (= ${PROJECT_VERSION})")
  set(CPACK_COMPONENT_DEVELOPMENT_DESCRIPTION
    "string tables for desktop user interfaces (development files)\n${about}This package holds the header, the static library, the CMake package with\nhshtab_add_tables() and the pkg-config file.")

  set(CPACK_DEBIAN_COMMAND_PACKAGE_NAME ${HSHTAB_DEBIAN_COMMAND_PACKAGE})
  set(CPACK_DEBIAN_COMMAND_PACKAGE_SECTION utils)
  # The package installs the command's completion where bash-completion loads it from.
  set(CPACK_DEBIAN_COMMAND_PACKAGE_RECOMMENDS bash-completion)
  set(CPACK_COMPONENT_COMMAND_DESCRIPTION
    "string tables for desktop user interfaces (command)\n${about}This package holds the command hshtab, which builds, checks, dumps and\nqueries string tables.")
endif()

include(CPack)
