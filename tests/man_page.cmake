# The man pages and the command reference, made from the option tables at build time
# (tools/manual/make_manual.cpp): hshtab(1) names every verb the command lists in `hshtab
# --help` and the project's version; hshtab-preview(1) every option of the preview's table;
# docs/commands.md, which the README links to, is what the tables make now. The generator runs
# on the build machine only.
if(NOT CMAKE_CROSSCOMPILING)
  add_test(NAME man_page.CoversEveryVerb
    COMMAND ${CMAKE_COMMAND} -DCOMMAND=$<TARGET_FILE:hshtab_tool> -DMAN_PAGE=${CMAKE_BINARY_DIR}/hshtab.1
            -DPREVIEW_PAGE=${CMAKE_BINARY_DIR}/hshtab-preview.1
            -DVERSION=${PROJECT_VERSION} -P ${CMAKE_CURRENT_SOURCE_DIR}/scripts/check_man_page.cmake)
  add_test(NAME docs.CommandReferenceMatchesTheTables
    COMMAND ${CMAKE_COMMAND} -DMADE=${CMAKE_BINARY_DIR}/commands.md -DSHIPPED=${CMAKE_SOURCE_DIR}/docs/commands.md
            -P ${CMAKE_CURRENT_SOURCE_DIR}/scripts/check_command_reference.cmake)
endif()
