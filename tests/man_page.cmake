# The man page names every verb the command lists in `hshtab --help`: a verb added without its
# section fails here. The command runs on the build machine only.
if(NOT CMAKE_CROSSCOMPILING)
  add_test(NAME man_page.CoversEveryVerb
    COMMAND ${CMAKE_COMMAND} -DCOMMAND=$<TARGET_FILE:hshtab_tool> -DMAN_PAGE=${CMAKE_BINARY_DIR}/hshtab.1
            -DVERSION=${PROJECT_VERSION} -P ${CMAKE_CURRENT_SOURCE_DIR}/scripts/check_man_page.cmake)
endif()
