# Runs hshtab-preview under Wine on the fixture dialog (its English base and its
# pseudo-localized table) and on the bundled dialog example, then opens each index.html in
# headless Chromium through page_check.html: every picture must load at the size the page
# gives it, and every finding printed on stderr must be on the page. The example must show
# no finding at all.
find_program(CHROMIUM NAMES chromium chromium-browser)
if(NOT CHROMIUM)
  message(FATAL_ERROR "chromium is not installed (bash scripts/install-deps.sh installs it)")
endif()

function(write_table source table)
  execute_process(COMMAND ${EMULATOR} ${WRITER} ${source} ${table} RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "writing ${table} failed: ${status}")
  endif()
endfunction()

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

# Opens out/index.html in Chromium; fails unless every picture loaded and every finding's
# text (what follows the dialog and table) is on the page.
function(check_page out findings)
  configure_file(${CHECK_PAGE} ${out}/page_check.html COPYONLY)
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

  file(READ ${out}/index.html page)
  string(REGEX MATCHALL "<img src=\"[^\"]+\"" pictures "${page}")
  list(LENGTH pictures count)
  if(count EQUAL 0)
    message(FATAL_ERROR "${out}/index.html shows no picture")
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
if(NOT status EQUAL 1 OR NOT findings MATCHES "dialog IDD_FIXTURE \\(101\\) with [^,]+, control 1001 \\(Static\\)")
  message(FATAL_ERROR "the pseudo-localized fixture should not fit: status ${status}")
endif()
check_page(${OUT}/fixture "${findings}")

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
