# Tests of the interchange layer: PO reading and writing, and code pages converted by the
# platform (iconv, or the Win32 conversions under Wine).
if(TARGET hshtab_interchange)
  file(GLOB interchange_test_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/interchange/*.cpp)
  add_executable(interchange_tests ${interchange_test_sources})
  target_link_libraries(interchange_tests PRIVATE hshtab_interchange hshtab_test_support GTest::gtest_main)
  hshtab_register_tests(interchange_tests)
endif()
