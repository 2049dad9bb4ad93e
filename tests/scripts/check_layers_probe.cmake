# Runs check_layers.cmake on the probe tree tests/layers and expects it to fail on exactly the
# includes that run up or out of the layers (catalog/includes_above.cpp and includes_tests.cpp).
#   cmake -DCHECKER=check_layers.cmake -DRULES=layer-rules.txt -DPROBES=tests/layers -P check_layers_probe.cmake
execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${PROBES} -DRULES=${RULES} -DOTHERS=support -P ${CHECKER}
  RESULT_VARIABLE status ERROR_VARIABLE errors OUTPUT_VARIABLE output)
if(status EQUAL 0)
  message(FATAL_ERROR "the layer check passed an include of a higher layer:\n${output}${errors}")
endif()
foreach(expected "catalog/includes_above.cpp:3: includes \"runtime/string_set.h\""
                 "catalog/includes_tests.cpp:2: includes \"support/test_files.h\"" "2 includes run against")
  string(FIND "${errors}" "${expected}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the layer check did not say '${expected}':\n${errors}")
  endif()
endforeach()
foreach(passed includes_below.cpp includes_all.cpp "includes_above.cpp:2")
  string(FIND "${errors}" "${passed}" at)
  if(NOT at EQUAL -1)
    message(FATAL_ERROR "the layer check refused an include that goes down (${passed}):\n${errors}")
  endif()
endforeach()
