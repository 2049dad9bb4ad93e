# Debian's hardening flags for Linux Release builds, the build the packages come from: taken
# from dpkg-buildflags with every hardening feature on (-D_FORTIFY_SOURCE=2,
# -fstack-protector-strong, -Wl,-z,relro -Wl,-z,now, ...). Only the hardening: the build type
# keeps its own optimisation and debug flags, and no -ffile-prefix-map names this build's folder.
# Sanitizer and Debug builds, cross builds and machines without dpkg-buildflags go without.
option(HSHTAB_HARDENING "Build Linux Release builds with dpkg-buildflags' hardening flags" ON)

# The flags dpkg-buildflags gives for `name` (CPPFLAGS, CXXFLAGS, LDFLAGS...), into `out`.
function(_hshtab_debian_flags program name out)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env
      "DEB_BUILD_MAINT_OPTIONS=hardening=+all reproducible=-fixfilepath,-fixdebugpath optimize=-lto"
      "DEB_${name}_STRIP=-g -O2" ${program} --get ${name}
    OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  separate_arguments(flags UNIX_COMMAND "${flags}")
  set(${out} ${flags} PARENT_SCOPE)
endfunction()

if(HSHTAB_HARDENING AND NOT WIN32 AND NOT CMAKE_CROSSCOMPILING AND CMAKE_BUILD_TYPE STREQUAL "Release")
  find_program(HSHTAB_DPKG_BUILDFLAGS dpkg-buildflags)
  if(HSHTAB_DPKG_BUILDFLAGS)
    _hshtab_debian_flags(${HSHTAB_DPKG_BUILDFLAGS} CPPFLAGS cppflags)
    _hshtab_debian_flags(${HSHTAB_DPKG_BUILDFLAGS} CFLAGS cflags)
    _hshtab_debian_flags(${HSHTAB_DPKG_BUILDFLAGS} CXXFLAGS cxxflags)
    _hshtab_debian_flags(${HSHTAB_DPKG_BUILDFLAGS} LDFLAGS ldflags)
    add_compile_options(${cppflags} "$<$<COMPILE_LANGUAGE:C>:${cflags}>"
      "$<$<COMPILE_LANGUAGE:CXX>:${cxxflags}>")
    add_link_options(${ldflags})
    string(REPLACE ";" " " shown "${cppflags};${cxxflags};${ldflags}")
    message(STATUS "Hardening flags from dpkg-buildflags: ${shown}")
  endif()
endif()
