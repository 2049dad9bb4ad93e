# The DLL's version resource carries the project's version, read as Windows programs read it.
if(WIN32)
  add_executable(version_resource_tests win32/version_resource_test.cpp)
  target_link_libraries(version_resource_tests PRIVATE hshtab GTest::gtest_main version)
  target_compile_definitions(version_resource_tests PRIVATE
    HSHTAB_VERSION="${PROJECT_VERSION}" HSHTAB_VERSION_MAJOR=${PROJECT_VERSION_MAJOR}
    HSHTAB_VERSION_MINOR=${PROJECT_VERSION_MINOR} HSHTAB_VERSION_PATCH=${PROJECT_VERSION_PATCH})
  hshtab_register_tests(version_resource_tests)
endif()
