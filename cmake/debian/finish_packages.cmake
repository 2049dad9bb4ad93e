# Run by CPack after it has made the Debian packages (CPACK_POST_BUILD_SCRIPTS), for what its
# generator cannot do:
#   - the Multi-Arch field, for each package named in CPACK_HSHTAB_MULTI_ARCH ("package=value");
#   - no postinst and postrm that only call ldconfig: CPack writes them for every package with a
#     shared library in /usr/lib, but a package whose `triggers` file activates ldconfig needs
#     none, and lintian flags them.
# dpkg-deb unpacks each package, and packs the changed tree in place of the old file.

# The Multi-Arch value of `package`, into `out` (empty when it has none).
function(hshtab_multi_arch package out)
  set(${out} "" PARENT_SCOPE)
  foreach(pair ${CPACK_HSHTAB_MULTI_ARCH})
    if(pair MATCHES "^${package}=(.*)$")
      set(${out} ${CMAKE_MATCH_1} PARENT_SCOPE)
    endif()
  endforeach()
endfunction()

# Removes the maintainer script `name` of the unpacked `tree` when all it does is call ldconfig.
function(hshtab_drop_ldconfig_script tree name)
  set(script ${tree}/DEBIAN/${name})
  if(NOT EXISTS ${script} OR NOT EXISTS ${tree}/DEBIAN/triggers)
    return()
  endif()
  file(STRINGS ${script} lines)
  list(FILTER lines EXCLUDE REGEX "^(#!/bin/sh|set -e|if \\[ \"\\$1\" = \"[a-z]+\" \\]; then|[ \t]*ldconfig|fi|)$")
  if(lines)
    message(FATAL_ERROR "${name} of ${tree} does more than call ldconfig: ${lines}")
  endif()
  file(REMOVE ${script})
endfunction()

foreach(deb ${CPACK_PACKAGE_FILES})
  if(NOT deb MATCHES "\\.deb$")
    continue()
  endif()
  execute_process(COMMAND dpkg-deb --field ${deb} Package
    OUTPUT_VARIABLE package OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  set(tree ${deb}.tree)
  file(REMOVE_RECURSE ${tree})
  execute_process(COMMAND dpkg-deb --raw-extract ${deb} ${tree} COMMAND_ERROR_IS_FATAL ANY)

  hshtab_multi_arch(${package} multi_arch)
  if(multi_arch)
    file(READ ${tree}/DEBIAN/control control)
    string(REGEX REPLACE "(^|\n)(Architecture: [^\n]*\n)" "\\1\\2Multi-Arch: ${multi_arch}\n"
      control "${control}")
    file(WRITE ${tree}/DEBIAN/control "${control}")
  endif()
  hshtab_drop_ldconfig_script(${tree} postinst)
  hshtab_drop_ldconfig_script(${tree} postrm)

  execute_process(COMMAND dpkg-deb --root-owner-group --build ${tree} ${deb}.new
    OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
  file(RENAME ${deb}.new ${deb})
  file(REMOVE_RECURSE ${tree})
endforeach()
