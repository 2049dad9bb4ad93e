# write_table(SOURCE TABLE): the table of a text source, by the test's writer under the
# emulator (EMULATOR and WRITER are the scripts' own variables).
function(write_table source table)
  execute_process(COMMAND ${EMULATOR} ${WRITER} ${source} ${table} RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "writing ${table} failed: ${status}")
  endif()
endfunction()
