# Tests of the translation review and pseudo-localization (review/), over its layer.
if(TARGET hshtab_review)
  file(GLOB review_test_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/review/*.cpp
       ${CMAKE_CURRENT_SOURCE_DIR}/review/${test_platform}/*.cpp)
  add_executable(review_tests ${review_test_sources})
  target_link_libraries(review_tests PRIVATE hshtab_review hshtab_test_support GTest::gtest_main)
  hshtab_register_tests(review_tests)
endif()
