# Runs hshtab-preview under Wine in a Czech locale, whose ANSI code page is 1250, on a Spanish
# table (Windows-1252) and on a table that names no language: the Spanish texts must show as
# their translator wrote them ("ƒ", "ñ", "þ", "å" are other letters or none in 1250), be
# measured as such, and a byte 1252 leaves undefined be named; the table without a language
# is shown in the run's code page, where "ƒ" (0x83) is undefined.
include(${CMAKE_CURRENT_LIST_DIR}/write_table.cmake)

file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT})
write_table(${DATA}/cases.es.txt ${OUT}/cases.es.hsh)
write_table(${DATA}/cases.run.txt ${OUT}/cases.run.hsh)
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env LC_ALL=cs_CZ.UTF-8
          ${EMULATOR} ${PREVIEW} --out ${OUT}/page ${CASES} ${OUT}/cases.es.hsh ${OUT}/cases.run.hsh
  RESULT_VARIABLE status OUTPUT_VARIABLE summary ERROR_VARIABLE errors)
string(REPLACE "\r\n" "\n" errors "${errors}")
message("${summary}${errors}")

set(expected "")
string(REGEX MATCHALL "[^\n]*dialog 202 with [^\n]*" found "${errors}")
set(where "${CASES}: dialog 202 with ${OUT}")
list(APPEND expected
  "${where}/cases.es.hsh, control 1221 (Button), key IDS_CASE_WORD: warning: \"ƒ Mañana þå\" needs 64 px, has 54 px"
  "${where}/cases.es.hsh, control 1222 (Static), key IDS_CASE_BYTE: warning: the text of \"IDS_CASE_BYTE\" holds byte 0x8D, which code page 1252 does not define"
  "${where}/cases.run.hsh, control 1222 (Static), key IDS_CASE_BYTE: warning: the text of \"IDS_CASE_BYTE\" holds byte 0x83, which code page 1250 does not define")
if(NOT status EQUAL 1 OR NOT found STREQUAL expected)
  string(REPLACE ";" "\n" found "${found}")
  string(REPLACE ";" "\n" expected "${expected}")
  message(FATAL_ERROR "status ${status}; found:\n${found}\nexpected:\n${expected}")
endif()
