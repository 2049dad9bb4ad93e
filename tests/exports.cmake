# The shared library exports exactly the interface of hshtab.h, undecorated.
set(hshtab_exports createHash freeStringSet getLangCharset getLangFileExtension getLangLCID
    getString getStringSetCharset initStringSet setString setWindowServices translateDlgText)
if(WIN32)
  set(list_exports ${CMAKE_OBJDUMP} -p)
else()
  set(list_exports ${CMAKE_NM} -D --defined-only)
endif()
add_test(NAME exports.OnlyThePublicInterface
         COMMAND ${CMAKE_COMMAND} "-DLIST=${list_exports}" "-DLIBRARY=$<TARGET_FILE:hshtab>"
                 "-DEXPECTED=${hshtab_exports}" "-DWINDOWS=${WIN32}"
                 -P ${CMAKE_CURRENT_SOURCE_DIR}/scripts/check_exports.cmake)
# Not a Windows program: it runs on the build machine, not under the emulator.
set_tests_properties(exports.OnlyThePublicInterface PROPERTIES LABELS host)
