# Fails unless EXPECTED holds exactly what `hshtab pseudo BASE` writes: a fixture that stands
# for pseudo-localized texts is the command's own output, kept so.
#   cmake -DCOMMAND=... -DBASE=... -DEXPECTED=... -DSCRATCH=... -P same_as_pseudo.cmake
execute_process(COMMAND ${COMMAND} pseudo ${BASE} ${SCRATCH} RESULT_VARIABLE status ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "hshtab pseudo ${BASE} failed (${status}):\n${errors}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${SCRATCH} ${EXPECTED} RESULT_VARIABLE differs)
if(differs)
  message(FATAL_ERROR "${EXPECTED} is not what `hshtab pseudo ${BASE}` writes; write it again with that command")
endif()
