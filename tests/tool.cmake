# Tests of the `hshtab` command: they run the built executable (hshtab.exe under Wine) and
# read its output and exit status. The bundled examples are copied beside it.
file(GLOB tool_test_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tool/*.cpp
     ${CMAKE_CURRENT_SOURCE_DIR}/tool/${test_platform}/*.cpp)
add_executable(tool_tests ${tool_test_sources})
target_link_libraries(tool_tests PRIVATE hshtab_verbs hshtab_static hshtab_test_support hshtab_read_faults GTest::gtest_main)
target_compile_definitions(tool_tests PRIVATE HSHTAB_TOOL_FILE_NAME="$<TARGET_FILE_NAME:hshtab_tool>"
  HSHTAB_VERSION="${PROJECT_VERSION}")
add_dependencies(tool_tests hshtab_tool)
# The documents the option descriptions are held against, read where they stand in the tree.
if(NOT CMAKE_CROSSCOMPILING)
  target_compile_definitions(tool_tests PRIVATE HSHTAB_SOURCE_DIR="${CMAKE_SOURCE_DIR}" HSHTAB_BINARY_DIR="${CMAKE_BINARY_DIR}")
endif()
file(GLOB example_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/examples/*.txt)
foreach(example ${example_sources})
  get_filename_component(name ${example} NAME)
  configure_file(${example} ${CMAKE_BINARY_DIR}/bin/examples/${name} COPYONLY)
endforeach()
hshtab_register_tests(tool_tests)
# The SARIF log read back and held against the text findings; on the build machine only.
if(NOT CMAKE_CROSSCOMPILING)
  add_test(NAME sarif.LogMatchesTheTextFindings
    COMMAND ${CMAKE_COMMAND} -DCOMMAND=$<TARGET_FILE:hshtab_tool> -DWORK=${CMAKE_CURRENT_BINARY_DIR}/sarif
            -P ${CMAKE_CURRENT_SOURCE_DIR}/scripts/check_sarif.cmake)
endif()
# The bash completion, called in bash as bash calls it.
if(NOT CMAKE_CROSSCOMPILING)
  add_test(NAME completion.CompletesVerbsOptionsAndFiles
    COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/scripts/check_completion.sh ${HSHTAB_BASH_COMPLETION}
            ${CMAKE_CURRENT_BINARY_DIR}/completion)
endif()
