# Tests of the C++ interface (include/hshtab.hpp), compiled as C++17, its oldest supported
# standard, through the shared library (hshtab.dll under Wine); on Windows with real dialogs.
file(GLOB cxx_test_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/cxx/*.cpp
     ${CMAKE_CURRENT_SOURCE_DIR}/cxx/${test_platform}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/cxx/${test_platform}/*.rc)
add_executable(cxx_tests ${cxx_test_sources})
set_target_properties(cxx_tests PROPERTIES CXX_STANDARD 17 CXX_STANDARD_REQUIRED ON CXX_EXTENSIONS OFF)
target_link_libraries(cxx_tests PRIVATE hshtab hshtab_test_support GTest::gtest_main $<$<BOOL:${WIN32}>:user32>)
hshtab_register_tests(cxx_tests)
