# Compiles SOURCE once for each CASE from 0 to LAST: case 0 must compile, every other case
# must be refused by a deleted function (not by any other error, which would prove nothing).
#   cmake -DCOMPILER=... -DINCLUDE=... -DSOURCE=... -DLAST=N -P check_refused.cmake
foreach(case RANGE ${LAST})
  execute_process(COMMAND ${COMPILER} -std=c++17 -fsyntax-only -Wall -Wextra -I${INCLUDE}
      -DCASE=${case} ${SOURCE}
    RESULT_VARIABLE result ERROR_VARIABLE errors OUTPUT_VARIABLE output)
  if(case EQUAL 0)
    if(NOT result EQUAL 0)
      message(FATAL_ERROR "the control (CASE 0) does not compile:\n${errors}")
    endif()
  elseif(result EQUAL 0)
    message(FATAL_ERROR "CASE ${case} compiles; it must be refused")
  elseif(NOT errors MATCHES "deleted function")
    message(FATAL_ERROR "CASE ${case} fails for another reason than a deleted function:\n${errors}")
  endif()
endforeach()
