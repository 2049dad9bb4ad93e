# What `cmake --install` puts where (GNUInstallDirs, so the multiarch library folder on Debian),
# in three components that the Debian packages follow: runtime (the shared library), development
# (header, static and import libraries, CMake package, pkg-config file) and command (`hshtab`,
# its man page, its bash completion, the README).
include(CMakePackageConfigHelpers)

set(HSHTAB_PACKAGE_CONTACT "The hshtab developers <hshtab@example.org>" CACHE STRING
  "Maintainer of the packages, as Debian writes it: NAME <ADDRESS>")
set(HSHTAB_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/hshtab)
set(HSHTAB_DEBIAN_RUNTIME_PACKAGE libhshtab0)
set(HSHTAB_DEBIAN_DEVELOPMENT_PACKAGE libhshtab-dev)
set(HSHTAB_DEBIAN_COMMAND_PACKAGE hshtab)

install(TARGETS hshtab EXPORT hshtabTargets
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT runtime
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT runtime NAMELINK_COMPONENT development
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT development)
install(TARGETS hshtab_static EXPORT hshtabTargets
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT development)
install(TARGETS hshtab_tool EXPORT hshtabTargets
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT command)
install(FILES include/hshtab.h include/hshtab.hpp include/hshtab_plural.hpp include/hshtab_code_page.hpp
  include/hshtab_unicode.hpp DESTINATION ${CMAKE_INSTALL_INCLUDEDIR} COMPONENT development)

# The CMake package: targets hshtab::hshtab, hshtab::hshtab_static, hshtab::hshtab_cmd, and
# hshtab_add_tables() with hshtab_add_translations(). A program asking for an older 0.x gets
# any newer 0.x: the library keeps its soname (libhshtab.so.0) and every symbol, which the
# symbols file holds it to; a newer one than it has is refused.
install(EXPORT hshtabTargets NAMESPACE hshtab:: DESTINATION ${HSHTAB_CMAKE_DIR}
  COMPONENT development)
configure_package_config_file(cmake/hshtabConfig.cmake.in hshtabConfig.cmake
  INSTALL_DESTINATION ${HSHTAB_CMAKE_DIR})
write_basic_package_version_file(hshtabConfigVersion.cmake COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_BINARY_DIR}/hshtabConfig.cmake ${CMAKE_BINARY_DIR}/hshtabConfigVersion.cmake
  cmake/HshtabAddTables.cmake cmake/HshtabRuntimeDlls.cmake cmake/HshtabTranslations.cmake DESTINATION ${HSHTAB_CMAKE_DIR}
  COMPONENT development)
# The Windows package carries the toolchain file it was built with, for the same cross build
# of a program against it (the README's).
if(WIN32 AND CMAKE_CROSSCOMPILING AND CMAKE_TOOLCHAIN_FILE)
  install(FILES ${CMAKE_TOOLCHAIN_FILE} DESTINATION ${HSHTAB_CMAKE_DIR} COMPONENT development)
endif()

# pkg-config: on Linux the paths are the install prefix's own, absolute and normalised, so that
# pkg-config drops them for a system install (/usr/include, the multiarch library folder); the
# file is written when it is installed, since `cmake --install --prefix` and CPack choose the
# prefix then. A tree that moves is used with `--define-variable=prefix=NEW`, a package unpacked
# into a sysroot with PKG_CONFIG_SYSROOT_DIR. The Windows .zip unpacks anywhere: its prefix is
# found from the file's own place (pkgconf on Windows does the same). A static link of the C++
# inside needs its runtime; Windows adds the system libraries the library calls.
set(HSHTAB_PKGCONFIG_DIR ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
if(WIN32)
  file(RELATIVE_PATH HSHTAB_PKGCONFIG_PREFIX
    ${CMAKE_INSTALL_PREFIX}/${HSHTAB_PKGCONFIG_DIR} ${CMAKE_INSTALL_PREFIX})
  string(REGEX REPLACE "/$" "" HSHTAB_PKGCONFIG_PREFIX "\${pcfiledir}/${HSHTAB_PKGCONFIG_PREFIX}")
  set(HSHTAB_PKGCONFIG_PRIVATE_LIBS "-lstdc++ -luser32 -ladvapi32")
  configure_file(cmake/hshtab.pc.in hshtab.pc @ONLY)
else()
  set(HSHTAB_PKGCONFIG_PREFIX "@HSHTAB_INSTALLED_PREFIX@")
  set(HSHTAB_PKGCONFIG_PRIVATE_LIBS "-lstdc++ -lm")
  configure_file(cmake/hshtab.pc.in hshtab.pc.in @ONLY)
  install(CODE "
    cmake_path(NORMAL_PATH CMAKE_INSTALL_PREFIX OUTPUT_VARIABLE HSHTAB_INSTALLED_PREFIX)
    string(REGEX REPLACE \"(.)/$\" \"\\\\1\" HSHTAB_INSTALLED_PREFIX \"\${HSHTAB_INSTALLED_PREFIX}\")
    configure_file(${CMAKE_BINARY_DIR}/hshtab.pc.in ${CMAKE_BINARY_DIR}/hshtab.pc @ONLY)"
    COMPONENT development)
endif()
install(FILES ${CMAKE_BINARY_DIR}/hshtab.pc DESTINATION ${HSHTAB_PKGCONFIG_DIR}
  COMPONENT development)

# The man page and documents. Debian wants man pages and changelogs compressed with gzip -9n
# (no name, no time stamp, so the bytes are reproducible), and a copyright file in its
# machine-readable format in each package's documentation folder.
# The man page is made at build time from the option tables (tools/CMakeLists.txt), by a
# program of the build machine: a cross build has none to install. hshtab-preview(1) is made
# too, but its program is not part of a Linux package.
if(HSHTAB_MAN_PAGE)
  install(FILES ${HSHTAB_MAN_PAGE} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT command)
endif()
install(FILES README.md DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT command)
# The pages the README links to, where its links find them.
file(GLOB HSHTAB_DOC_PAGES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/docs/*.md)
file(GLOB HSHTAB_DOC_PICTURES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/docs/preview/*.png)
install(FILES ${HSHTAB_DOC_PAGES} DESTINATION ${CMAKE_INSTALL_DOCDIR}/docs COMPONENT command)
install(FILES ${HSHTAB_DOC_PICTURES} DESTINATION ${CMAKE_INSTALL_DOCDIR}/docs/preview COMPONENT command)
# The bash completion (tools/CMakeLists.txt makes it), where bash-completion looks for it.
if(HSHTAB_BASH_COMPLETION)
  install(FILES ${HSHTAB_BASH_COMPLETION} DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/bash-completion/completions
    COMPONENT command)
endif()

if(WIN32)
  install(FILES LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT command)
else()
  file(READ LICENSE license)
  # The permission text, after the title and the copyright line, as a Debian license paragraph.
  string(REGEX REPLACE "^.*\nCopyright[^\n]*\n\n" "" license "${license}")
  string(REGEX REPLACE "\n+$" "" license "${license}")
  string(REPLACE "\n\n" "\n.\n" license "${license}")
  string(REPLACE "\n" "\n " HSHTAB_DEBIAN_LICENSE " ${license}")
  configure_file(cmake/debian/copyright.in debian/copyright @ONLY)

  # The changelog's date is the sources' (SOURCE_DATE_EPOCH, else the last commit's), not the
  # build's: the packages of two architectures must hold the same changelog to be installed
  # side by side (Multi-Arch: same). CMake's TIMESTAMP reads SOURCE_DATE_EPOCH.
  set(epoch "$ENV{SOURCE_DATE_EPOCH}")
  find_package(Git QUIET)
  if(NOT epoch AND GIT_FOUND)
    execute_process(COMMAND ${GIT_EXECUTABLE} log -1 --format=%ct WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
      OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  endif()
  set(build_epoch "$ENV{SOURCE_DATE_EPOCH}")
  set(ENV{SOURCE_DATE_EPOCH} "${epoch}")
  string(TIMESTAMP HSHTAB_DEBIAN_DATE "%a, %d %b %Y %H:%M:%S +0000" UTC)
  set(ENV{SOURCE_DATE_EPOCH} "${build_epoch}")
  configure_file(cmake/debian/changelog.in debian/changelog @ONLY)
  execute_process(COMMAND gzip -9n -c ${CMAKE_BINARY_DIR}/debian/changelog
    OUTPUT_FILE ${CMAKE_BINARY_DIR}/debian/changelog.gz COMMAND_ERROR_IS_FATAL ANY)

  foreach(component runtime development command)
    string(TOUPPER ${component} upper)
    install(FILES ${CMAKE_BINARY_DIR}/debian/copyright ${CMAKE_BINARY_DIR}/debian/changelog.gz
      DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/${HSHTAB_DEBIAN_${upper}_PACKAGE}
      COMPONENT ${component})
  endforeach()
endif()
