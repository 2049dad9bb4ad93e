# The dialog preview. Its portable part (RES and template readers, fit rules, the page) is
# tested everywhere; on Windows the program runs under Wine on a fixture dialog, its page is
# opened in headless Chromium, and its pictures are compared with the screen.
file(GLOB preview_test_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/preview/*.cpp)
add_executable(preview_tests ${preview_test_sources})
target_link_libraries(preview_tests PRIVATE hshtab_preview hshtab_test_support GTest::gtest_main)
# The fuzz targets' seeds: modules and RES files made by the toolchain, read as real material.
target_compile_definitions(preview_tests PRIVATE HSHTAB_FUZZ_CORPUS="${CMAKE_SOURCE_DIR}/fuzz/corpus")
if(NOT CMAKE_CROSSCOMPILING)
  target_compile_definitions(preview_tests PRIVATE HSHTAB_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
endif()
hshtab_register_tests(preview_tests)

if(WIN32)
  set(preview_data ${CMAKE_BINARY_DIR}/bin/preview)
  foreach(file fixture.en.txt fixture.pseudo.txt cases.es.txt cases.run.txt world.ja.txt world.ru.txt world.hi.txt)
    configure_file(${CMAKE_CURRENT_SOURCE_DIR}/data/preview/${file} ${preview_data}/${file} COPYONLY)
  endforeach()
  configure_file(${CMAKE_CURRENT_SOURCE_DIR}/preview/win32/preview_fixture_ids.h ${preview_data}/preview_fixture_ids.h COPYONLY)
  # The fixture dialog twice: linked into the test program, and as a compiled resource file;
  # the dialogs of the other cases as resource files only.
  set(fixture_rc ${CMAKE_CURRENT_SOURCE_DIR}/preview/win32/preview_fixture.rc)
  set(fixture_resources "")
  foreach(name preview_fixture preview_cases preview_languages preview_wrapping preview_world)
    set(rc ${CMAKE_CURRENT_SOURCE_DIR}/preview/win32/${name}.rc)
    add_custom_command(OUTPUT ${preview_data}/${name}.res
      COMMAND ${CMAKE_RC_COMPILER} -O res -I ${CMAKE_CURRENT_SOURCE_DIR}/preview/win32
              ${rc} -o ${preview_data}/${name}.res
      DEPENDS ${rc} ${CMAKE_CURRENT_SOURCE_DIR}/preview/win32/preview_fixture_ids.h)
    list(APPEND fixture_resources ${preview_data}/${name}.res)
  endforeach()
  add_custom_target(preview_fixture_res DEPENDS ${fixture_resources})

  add_executable(preview_program_tests preview/win32/preview_program_test.cpp ${fixture_rc})
  target_link_libraries(preview_program_tests PRIVATE hshtab_preview hshtab_test_support GTest::gtest_main user32)
  target_compile_definitions(preview_program_tests PRIVATE
    HSHTAB_PREVIEW_FILE_NAME="$<TARGET_FILE_NAME:hshtab_preview_program>")
  add_dependencies(preview_program_tests hshtab_preview_program preview_fixture_res preview_screen_fixture_res)
  hshtab_register_tests(preview_program_tests)

  # A Windows-1252 table shown as in Spain while the run is Czech (code page 1250).
  add_test(NAME preview_code_page
    COMMAND ${CMAKE_COMMAND}
      -DEMULATOR=${CMAKE_CROSSCOMPILING_EMULATOR}
      -DWRITER=$<TARGET_FILE:write_test_table>
      -DPREVIEW=$<TARGET_FILE:hshtab_preview_program>
      -DDATA=${preview_data}
      -DCASES=${preview_data}/preview_cases.res
      -DOUT=${CMAKE_CURRENT_BINARY_DIR}/preview_code_page
      -P ${CMAKE_CURRENT_SOURCE_DIR}/preview/check_code_page.cmake
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
  set_tests_properties(preview_code_page PROPERTIES DEPENDS preview_program_tests)

  # The same findings and pictures in three locales of the run.
  add_test(NAME preview_locales
    COMMAND ${CMAKE_COMMAND}
      -DEMULATOR=${CMAKE_CROSSCOMPILING_EMULATOR}
      -DWRITER=$<TARGET_FILE:write_test_table>
      -DPREVIEW=$<TARGET_FILE:hshtab_preview_program>
      -DDATA=${preview_data}
      -DOUT=${CMAKE_CURRENT_BINARY_DIR}/preview_locales
      -P ${CMAKE_CURRENT_SOURCE_DIR}/preview/check_locales.cmake
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
  set_tests_properties(preview_locales PROPERTIES DEPENDS preview_program_tests)

  # The preview's pictures held against screenshots of the same dialogs shown for real (by
  # show_dialog) on the X server the tests run under: a fixture with a menu bar, an icon, a
  # bitmap, edges, frames and scroll bars (previewed from the program and from its RES file),
  # the preview fixture's child and named dialogs, and Wine's own font, colour, run and
  # notepad dialogs. (IDD_FIXTURE differs where its chart is: the preview draws a placeholder
  # for the program's class.) It takes the whole screen, so no other test runs beside it.
  set(screen_rc ${CMAKE_CURRENT_SOURCE_DIR}/preview/win32/preview_screen_fixture.rc)
  add_custom_command(OUTPUT ${preview_data}/preview_screen_fixture.res
    COMMAND ${CMAKE_RC_COMPILER} -O res -I ${CMAKE_CURRENT_SOURCE_DIR}/preview/win32
            ${screen_rc} -o ${preview_data}/preview_screen_fixture.res
    DEPENDS ${screen_rc} ${CMAKE_CURRENT_SOURCE_DIR}/preview/win32/preview_screen_fixture.ico
            ${CMAKE_CURRENT_SOURCE_DIR}/preview/win32/preview_screen_fixture.bmp)
  add_custom_target(preview_screen_fixture_res DEPENDS ${preview_data}/preview_screen_fixture.res)
  add_executable(show_dialog preview/win32/show_dialog.cpp ${screen_rc} ${fixture_rc})
  target_link_libraries(show_dialog PRIVATE hshtab hshtab_preview gdi32 user32)
  target_include_directories(show_dialog PRIVATE ${CMAKE_SOURCE_DIR})
  hshtab_link_runtime(show_dialog)
  add_dependencies(show_dialog preview_screen_fixture_res)
  set(system32 C:/windows/system32)
  add_test(NAME preview_screen
    COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/preview/compare_with_screen.sh
      ${CMAKE_CROSSCOMPILING_EMULATOR} $<TARGET_FILE:hshtab_preview_program> $<TARGET_FILE:show_dialog>
      $<TARGET_FILE:write_test_table> ${preview_data}/fixture.en.txt ${CMAKE_CURRENT_BINARY_DIR}/preview_screen
      -:201 -=${preview_data}/preview_screen_fixture.res:201 -:205 -:102 -:IDD_FIXTURE_ABOUT
      ${system32}/comdlg32.dll:CHOOSE_FONT ${system32}/comdlg32.dll:CHOOSE_COLOR
      ${system32}/shell32.dll:SHELL_RUN_DLG ${system32}/notepad.exe:514
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
  set_tests_properties(preview_screen PROPERTIES RUN_SERIAL TRUE TIMEOUT 300)
  # A Japanese and a Russian table on the same dialog, shown for real by a Unicode program
  # with the face the preview chooses for each (IPAPGothic, and Wine's own for Russian).
  foreach(language ja ru)
    configure_file(${CMAKE_CURRENT_SOURCE_DIR}/data/preview/screen.${language}.txt ${preview_data}/screen.${language}.txt COPYONLY)
  endforeach()
  set(screen_faces ja=IPAPGothic "ru=MS Shell Dlg")
  foreach(pair IN LISTS screen_faces)
    string(REGEX REPLACE "=.*" "" language "${pair}")
    string(REGEX REPLACE "^[a-z]+=" "" face "${pair}")
    add_test(NAME preview_screen_${language}
      COMMAND ${CMAKE_COMMAND} -E env "SHOW_FACE=${face}"
        bash ${CMAKE_CURRENT_SOURCE_DIR}/preview/compare_with_screen.sh
        ${CMAKE_CROSSCOMPILING_EMULATOR} $<TARGET_FILE:hshtab_preview_program> $<TARGET_FILE:show_dialog>
        $<TARGET_FILE:write_test_table> ${preview_data}/screen.${language}.txt
        ${CMAKE_CURRENT_BINARY_DIR}/preview_screen_${language} -:206
      WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
    set_tests_properties(preview_screen_${language} PROPERTIES RUN_SERIAL TRUE TIMEOUT 120)
  endforeach()

  # The page in a browser, and the bundled example through the preview: no finding.
  if(HSHTAB_BUILD_EXAMPLES)
    set(demo_tables ${CMAKE_SOURCE_DIR}/examples/dialog_demo.de.txt)
    if(EXISTS ${CMAKE_SOURCE_DIR}/examples/dialog_demo.txt)
      list(PREPEND demo_tables ${CMAKE_SOURCE_DIR}/examples/dialog_demo.txt)
    endif()
    string(REPLACE ";" "," demo_tables "${demo_tables}")
    add_test(NAME preview_page
      COMMAND ${CMAKE_COMMAND}
        -DEMULATOR=${CMAKE_CROSSCOMPILING_EMULATOR}
        -DWRITER=$<TARGET_FILE:write_test_table>
        -DPREVIEW=$<TARGET_FILE:hshtab_preview_program>
        -DDATA=${preview_data}
        -DDEMO=$<TARGET_FILE:dialog_demo>
        -DDEMO_IDS=${CMAKE_SOURCE_DIR}/examples/dialog_demo_ids.h
        -DDEMO_SOURCES=${demo_tables}
        -DCHECK_PAGE=${CMAKE_CURRENT_SOURCE_DIR}/preview/page_check.html
        -DRC=${CMAKE_RC_COMPILER}
        -DOUT=${CMAKE_CURRENT_BINARY_DIR}/preview_page
        -P ${CMAKE_CURRENT_SOURCE_DIR}/preview/check_page.cmake
      WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
    set_tests_properties(preview_page PROPERTIES DEPENDS preview_program_tests)
  endif()
endif()

# The pseudo-localized fixture table is what `hshtab pseudo` makes of the English one.
if(NOT CMAKE_CROSSCOMPILING)
  add_test(NAME preview.PseudoFixtureIsThePseudoOutput
    COMMAND ${CMAKE_COMMAND} -DCOMMAND=$<TARGET_FILE:hshtab_tool>
      -DBASE=${CMAKE_CURRENT_SOURCE_DIR}/data/preview/fixture.en.txt
      -DEXPECTED=${CMAKE_CURRENT_SOURCE_DIR}/data/preview/fixture.pseudo.txt
      -DSCRATCH=${CMAKE_CURRENT_BINARY_DIR}/fixture.pseudo.txt
      -P ${CMAKE_CURRENT_SOURCE_DIR}/scripts/same_as_pseudo.cmake)
endif()
