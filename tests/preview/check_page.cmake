# Runs hshtab-preview under Wine on the fixture dialog (its English base and its
# pseudo-localized table), on 50 dialogs with 4 tables, and on the bundled dialog example,
# then opens each index.html and findings.html in headless Chromium, 1,400 px wide, through
# page_check.html: every picture must load at the size the page names and be drawn within its
# column, the page must be no wider than the screen, and every finding printed on stderr must
# be on both pages. The example must show no finding at all.
find_program(CHROMIUM NAMES chromium chromium-browser)
if(NOT CHROMIUM)
  message(FATAL_ERROR "chromium is not installed (bash scripts/install-deps.sh installs it)")
endif()

include(${CMAKE_CURRENT_LIST_DIR}/write_table.cmake)

# Runs the preview into `out`; sets `findings` (stderr, one line each) and `status`.
function(run_preview out)
  file(REMOVE_RECURSE ${out})
  execute_process(COMMAND ${EMULATOR} ${PREVIEW} --out ${out} ${ARGN}
    RESULT_VARIABLE status OUTPUT_VARIABLE summary ERROR_VARIABLE errors)
  string(REPLACE "\r\n" "\n" errors "${errors}")
  message("${summary}${errors}")
  set(status ${status} PARENT_SCOPE)
  set(findings "${errors}" PARENT_SCOPE)
endfunction()

# Opens out/index.html and out/findings.html in Chromium.
function(check_page out findings)
  check_one_page(${out} index.html "${findings}")
  check_one_page(${out} findings.html "${findings}")
endfunction()

# Opens out/PAGE in Chromium; fails unless every picture loaded and every finding's text (what
# follows the dialog and table) is on the page.
function(check_one_page out page findings)
  file(READ ${CHECK_PAGE} checker)
  string(REPLACE "src=\"index.html\"" "src=\"${page}\"" checker "${checker}")
  file(WRITE ${out}/page_check.html "${checker}")
  set(flags --headless --disable-gpu --allow-file-access-from-files --no-first-run
    --disable-background-networking --disable-component-update --disable-sync
    --user-data-dir=${out}/chromium-profile --virtual-time-budget=5000)
  execute_process(COMMAND id -u OUTPUT_VARIABLE user OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(user STREQUAL "0")
    list(APPEND flags --no-sandbox)  # Chromium refuses to start as root with its sandbox
  endif()
  execute_process(COMMAND ${CHROMIUM} ${flags} --dump-dom file://${out}/page_check.html
    OUTPUT_VARIABLE dom ERROR_QUIET RESULT_VARIABLE status TIMEOUT 120)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "chromium failed: ${status}")
  endif()
  string(REGEX MATCH "<pre id=\"result\">.*</pre>" result "${dom}")
  string(REPLACE "&quot;" "\"" result "${result}")
  string(REPLACE "&lt;" "<" result "${result}")
  string(REPLACE "&gt;" ">" result "${result}")
  string(REPLACE "&amp;" "&" result "${result}")
  message("${result}")

  file(READ ${out}/${page} html)
  string(REGEX MATCHALL "<img src=\"[^\"]+\"" pictures "${html}")
  list(LENGTH pictures count)
  if(count EQUAL 0 AND NOT findings STREQUAL "")
    message(FATAL_ERROR "${out}/${page} shows no picture")
  endif()
  foreach(picture ${pictures})
    string(REGEX REPLACE "<img src=\"([^\"]+)\"" "\\1" name "${picture}")
    string(FIND "${result}" "loaded ${name} " found)
    if(found EQUAL -1)
      message(FATAL_ERROR "${name} did not load in Chromium")
    endif()
  endforeach()
  if(result MATCHES "broken " OR result MATCHES "page not readable" OR result MATCHES "page too wide")
    message(FATAL_ERROR "the page did not load whole, or is wider than 1,400 px")
  endif()
  if(result MATCHES "entries overlap")
    message(FATAL_ERROR "entries of the list of dialogs run into each other at 1,400 px")
  endif()

  string(REGEX MATCHALL "[^\n]+" lines "${findings}")
  foreach(line ${lines})
    # "MODULE: dialog 101 with TABLE, control 1001 (Static): warning: ..." shows in its cell
    # under "control 1001 (Static):" as "warning: ...".
    string(REGEX REPLACE "^.*: dialog [^,:]+ with [^,]+, " "" cell "${line}")
    string(REGEX REPLACE "^([^:]+:) .*" "\\1" subject "${cell}")
    string(REGEX REPLACE "^[^:]+: " "" text "${cell}")
    foreach(part "${subject}" "${text}")
      string(FIND "${result}" "${part}" found)
      if(found EQUAL -1)
        message(FATAL_ERROR "finding not on the page: ${cell}")
      endif()
    endforeach()
  endforeach()
endfunction()

file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT})
write_table(${DATA}/fixture.en.txt ${OUT}/fixture.en.hsh)
write_table(${DATA}/fixture.pseudo.txt ${OUT}/fixture.pseudo.hsh)
run_preview(${OUT}/fixture --names ${DATA}/preview_fixture_ids.h ${DATA}/preview_fixture.res
  ${OUT}/fixture.en.hsh ${OUT}/fixture.pseudo.hsh)
if(NOT status EQUAL 1 OR NOT findings MATCHES "dialog IDD_FIXTURE \\(101\\) with [^,]+, control IDC_FIXTURE_NAME_LABEL \\(1001, Static\\)")
  message(FATAL_ERROR "the pseudo-localized fixture should not fit: status ${status}")
endif()
check_page(${OUT}/fixture "${findings}")

# 50 dialogs of many sizes, with a base that fits, longer texts, a table that lacks a text and
# a Czech one: the page a translation team of a real program opens. Their names are as long as
# a real program's resource header gives them, some longer than a column of the list.
set(scale_rc "#include <windows.h>\n")
set(scale_ids "")
foreach(n RANGE 1 50)
  if(n LESS 10)
    string(APPEND scale_ids "#define IDD_SCALE_PROPERTIES_OF_THE_SELECTED_PROCESS_AND_ITS_THREADS_${n} ${n}\n")
  else()
    string(APPEND scale_ids "#define IDD_SCALE_OPTIONS_${n} ${n}\n")
  endif()
  math(EXPR width "150 + (${n} * 37) % 250")
  math(EXPR height "60 + (${n} * 23) % 120")
  math(EXPR label "${width} - 20")
  math(EXPR button "${height} - 20")
  math(EXPR ok "${width} - 60")
  string(APPEND scale_rc "${n} DIALOGEX 0, 0, ${width}, ${height}
STYLE DS_SETFONT | DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE
CAPTION \"IDS_SCALE_TITLE\"
FONT 8, \"MS Shell Dlg\"
BEGIN
    LTEXT \"IDS_SCALE_LABEL\", 10, 10, 10, 60, 10
    EDITTEXT 11, 10, 24, ${label}, 12
    AUTOCHECKBOX \"IDS_SCALE_CHECK\", 12, 10, 42, ${label}, 10
    DEFPUSHBUTTON \"IDS_SCALE_OK\", IDOK, ${ok}, ${button}, 50, 14
END
")
endforeach()
file(WRITE ${OUT}/scale.rc "${scale_rc}")
execute_process(COMMAND ${RC} -O res ${OUT}/scale.rc -o ${OUT}/scale.res RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "compiling the 50 dialogs failed: ${status}")
endif()
file(WRITE ${OUT}/scale.en.txt "$$IDS_SCALE_TITLE=Settings\n$$IDS_SCALE_LABEL=Name:\n$$IDS_SCALE_CHECK=Remember me\n$$IDS_SCALE_OK=OK\n")
file(WRITE ${OUT}/scale.long.txt "$$IDS_SCALE_TITLE=Settings\n$$IDS_SCALE_LABEL=The name of the user:\n$$IDS_SCALE_CHECK=Remember me\n$$IDS_SCALE_OK=Apply all the changes\n")
file(WRITE ${OUT}/scale.missing.txt "$$IDS_SCALE_TITLE=Settings\n$$IDS_SCALE_LABEL=Name:\n$$IDS_SCALE_OK=OK\n")
file(WRITE ${OUT}/scale.cs.txt "$$LS_USPRIMARYLANGUAGE=0x05\n$$IDS_SCALE_TITLE=Nastaveni\n$$IDS_SCALE_LABEL=Jmeno:\n$$IDS_SCALE_CHECK=Zapamatovat\n$$IDS_SCALE_OK=OK\n")
set(scale_tables "")
foreach(name en long missing cs)
  write_table(${OUT}/scale.${name}.txt ${OUT}/scale.${name}.hsh)
  list(APPEND scale_tables ${OUT}/scale.${name}.hsh)
endforeach()
file(WRITE ${OUT}/scale_ids.h "${scale_ids}")
run_preview(${OUT}/scale --names ${OUT}/scale_ids.h ${OUT}/scale.res ${scale_tables})
if(NOT status EQUAL 1)
  message(FATAL_ERROR "the longer and the incomplete tables should not fit: status ${status}")
endif()
check_page(${OUT}/scale "${findings}")

string(REPLACE "," ";" sources "${DEMO_SOURCES}")
set(tables "")
foreach(source ${sources})
  get_filename_component(name ${source} NAME_WE)
  get_filename_component(extension ${source} EXT)
  string(REGEX REPLACE "\\.txt$" ".hsh" table "${name}${extension}")
  write_table(${source} ${OUT}/${table})
  list(APPEND tables ${OUT}/${table})
endforeach()
run_preview(${OUT}/demo --names ${DEMO_IDS} ${DEMO} ${tables})
if(NOT status EQUAL 0 OR NOT findings STREQUAL "")
  message(FATAL_ERROR "the dialog example should show no finding: status ${status}")
endif()
check_page(${OUT}/demo "")
