# Dialog translation tests. The in-memory window tree (support/window_tree.h) speaks the public
# header's WindowServices; on Windows, real dialogs from a resource script, through the DLL.
if(WIN32)
  add_executable(dialog_tests win32/dialog_test.cpp win32/dialog_test.rc)
  target_link_libraries(dialog_tests PRIVATE hshtab hshtab_test_support GTest::gtest_main user32)
  hshtab_register_tests(dialog_tests)
endif()

# Writes tables for tests that run whole programs, such as the dialog example.
if(WIN32)
  add_executable(write_test_table win32/write_table.cpp)
  target_link_libraries(write_test_table PRIVATE hshtab_test_support)
  hshtab_link_runtime(write_test_table)
endif()
