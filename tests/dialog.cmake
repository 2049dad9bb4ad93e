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

# One dialog in five scripts, in processes of the ANSI code pages 1252, 1251 and 932: Wine takes
# the code page from the locale, made by localedef in a folder of the build's own (LOCPATH).
if(WIN32)
  add_executable(script_dialog_tests win32/script_dialog_test.cpp win32/script_dialog.rc)
  target_include_directories(script_dialog_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/win32)
  target_link_libraries(script_dialog_tests PRIVATE hshtab hshtab_test_support GTest::gtest_main user32)
  hshtab_register_tests(script_dialog_tests)
  set_tests_properties(script_dialog_tests PROPERTIES ENVIRONMENT "LC_ALL=C;HSHTAB_EXPECT_ACP=1252")

  find_program(HSHTAB_LOCALEDEF localedef)
  if(HSHTAB_LOCALEDEF)
    set(locales ${CMAKE_BINARY_DIR}/locales)
    add_test(NAME script_dialog_locales
      COMMAND ${CMAKE_COMMAND} -DLOCALEDEF=${HSHTAB_LOCALEDEF} -DFOLDER=${locales}
        "-DLOCALES=ru_RU;ja_JP" -P ${CMAKE_CURRENT_SOURCE_DIR}/scripts/make_locales.cmake)
    set_tests_properties(script_dialog_locales PROPERTIES FIXTURES_SETUP script_dialog_locales)
    foreach(run "ru_RU;1251;ru" "ja_JP;932;ja")
      list(GET run 0 locale)
      list(GET run 1 code_page)
      list(GET run 2 language)
      add_test(NAME script_dialog_tests_${code_page} COMMAND script_dialog_tests --gtest_brief=1
        WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
      set_tests_properties(script_dialog_tests_${code_page} PROPERTIES
        FIXTURES_REQUIRED script_dialog_locales
        ENVIRONMENT "LOCPATH=${locales};LC_ALL=${locale}.UTF-8;HSHTAB_EXPECT_ACP=${code_page};HSHTAB_EXPECT_LANGUAGE=${language}")
    endforeach()
  endif()
endif()
