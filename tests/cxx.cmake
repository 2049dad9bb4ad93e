# Tests of the C++ interface (include/hshtab.hpp), compiled as C++17, its oldest supported
# standard, through the shared library (hshtab.dll under Wine); on Windows with real dialogs.
file(GLOB cxx_test_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/cxx/*.cpp
     ${CMAKE_CURRENT_SOURCE_DIR}/cxx/${test_platform}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/cxx/${test_platform}/*.rc)
add_executable(cxx_tests ${cxx_test_sources})
set_target_properties(cxx_tests PROPERTIES CXX_STANDARD 17 CXX_STANDARD_REQUIRED ON CXX_EXTENSIONS OFF)
target_link_libraries(cxx_tests PRIVATE hshtab hshtab_test_support GTest::gtest_main $<$<BOOL:${WIN32}>:user32>)
# Table::openFor looks for installed tables in ../share/PROJECT/lang, as hshtab_add_tables
# compiles its targets.
target_compile_definitions(cxx_tests PRIVATE HSHTAB_PROJECT_NAME="hshtab_tests")
hshtab_register_tests(cxx_tests)

# The views of a temporary Table are refused at compile time (a compiler run for each case).
add_test(NAME cxx_temporary_table_refused
  COMMAND ${CMAKE_COMMAND} -DCOMPILER=${CMAKE_CXX_COMPILER} -DINCLUDE=${CMAKE_SOURCE_DIR}/include
    -DSOURCE=${CMAKE_CURRENT_SOURCE_DIR}/cxx/compile/temporary_table.cpp -DLAST=5
    -P ${CMAKE_CURRENT_SOURCE_DIR}/scripts/check_refused.cmake)
