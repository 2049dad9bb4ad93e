# Tests of the extract layer (the keys resource scripts and C/C++ sources use), which only the
# command links.
if(TARGET hshtab_extract)
  file(GLOB extract_test_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/unit/extract/*.cpp
       ${CMAKE_CURRENT_SOURCE_DIR}/unit/extract/${test_platform}/*.cpp)
  add_executable(extract_tests ${extract_test_sources})
  target_link_libraries(extract_tests PRIVATE hshtab_extract hshtab_static hshtab_test_support GTest::gtest_main)
  hshtab_register_tests(extract_tests)
endif()
