# The README's tour as a reader runs it: its shell blocks, and its C and C++ programs built
# against this tree and run. The tour runs on the build machine only.
if(NOT CMAKE_CROSSCOMPILING)
  add_test(NAME docs_readme_tour
    COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/scripts/run_doc_blocks.sh README.md
            $<TARGET_FILE_DIR:hshtab_tool> ${PROJECT_SOURCE_DIR} $<TARGET_FILE:hshtab>
            ${CMAKE_C_COMPILER} ${CMAKE_CXX_COMPILER} "${CMAKE_CXX_FLAGS}")
  # What the README says its programs print: the C one the table's bytes as they stand, the
  # C++ one the same texts in UTF-8.
  set_tests_properties(docs_readme_tour PROPERTIES
    PASS_REGULAR_EXPRESSION "tour.c printed:\nStorno\n.*tour.cpp printed:\nStorno\nNalezen 1 soubor\nNalezeny 3 soubory\nNalezeno 5 souborů")
endif()
if(NOT CMAKE_CROSSCOMPILING)
  add_test(NAME docs_workflow
    COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/scripts/run_doc_blocks.sh docs/workflow.md
            $<TARGET_FILE_DIR:hshtab_tool> ${PROJECT_SOURCE_DIR} $<TARGET_FILE:hshtab>
            ${CMAKE_C_COMPILER} ${CMAKE_CXX_COMPILER})
endif()
