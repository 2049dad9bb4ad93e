# Runs hshtab-preview under Wine in three locales of the run (C, en_US.UTF-8, ja_JP.UTF-8,
# whose ANSI code pages are 1252, 1252 and 932) on the English fixture and on the dialogs of
# every script with a Japanese, a Russian and a Hindi table: the findings and every picture
# must be the same in all three, since the dialog's font, the table's language and its code
# page decide them, not the locale.
include(${CMAKE_CURRENT_LIST_DIR}/write_table.cmake)

file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT})
set(tables "")
foreach(name fixture.en world.ja world.ru world.hi)
  write_table(${DATA}/${name}.txt ${OUT}/${name}.hsh)
  list(APPEND tables ${OUT}/${name}.hsh)
endforeach()

set(first "")
foreach(locale C en_US.UTF-8 ja_JP.UTF-8)
  set(findings "")
  foreach(module ${DATA}/preview_fixture.res ${DATA}/preview_world.res)
    get_filename_component(stem ${module} NAME_WE)
    execute_process(
      COMMAND ${CMAKE_COMMAND} -E env LC_ALL=${locale} LANG=${locale}
              ${EMULATOR} ${PREVIEW} --out ${OUT}/${locale}/${stem} ${module} ${tables}
      RESULT_VARIABLE status OUTPUT_VARIABLE summary ERROR_VARIABLE errors)
    string(REPLACE "\r\n" "\n" errors "${errors}")
    string(APPEND findings "${errors}")
  endforeach()
  file(WRITE ${OUT}/${locale}.findings.txt "${findings}")
  file(GLOB_RECURSE pictures RELATIVE ${OUT}/${locale} ${OUT}/${locale}/*.png)
  list(SORT pictures)
  if(first STREQUAL "")
    set(first ${locale})
    set(first_findings "${findings}")
    set(first_pictures "${pictures}")
    foreach(expected "with ${OUT}/world.ja.hsh, control 1241 (Static), key IDS_WORLD_LONG: warning: \"全ユーザーのプロセスを表示する(&S)\" needs "
                     "with ${OUT}/world.hi.hsh, control 1251 (Static), key IDS_WORLD_HINDI: warning: \"नमस्ते दुनिया\" holds \"न\" (U+0928), which its font ")
      string(FIND "${findings}" "${expected}" at)
      if(at EQUAL -1)
        message(FATAL_ERROR "in ${locale}, no finding\n  ${expected}\namong\n${findings}")
      endif()
    endforeach()
    list(LENGTH pictures count)
    if(count LESS 20)
      message(FATAL_ERROR "in ${locale}, only ${count} pictures: ${pictures}")
    endif()
    continue()
  endif()
  if(NOT findings STREQUAL first_findings)
    message(FATAL_ERROR "the findings in ${locale} differ from those in ${first}: see ${OUT}/*.findings.txt")
  endif()
  if(NOT pictures STREQUAL first_pictures)
    message(FATAL_ERROR "the pictures in ${locale} (${pictures}) are not those in ${first} (${first_pictures})")
  endif()
  foreach(picture ${pictures})
    execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUT}/${first}/${picture} ${OUT}/${locale}/${picture}
                    RESULT_VARIABLE differs)
    if(differs)
      message(FATAL_ERROR "${picture} in ${locale} differs from the one in ${first}")
    endif()
  endforeach()
  message("${locale}: the same findings and ${count} pictures as in ${first}")
endforeach()
