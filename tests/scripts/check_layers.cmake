# Compiles two probes in the view of the catalog layer: an include of a layer below must
# build, one of a layer above must fail because the header is not there.
#   cmake -DCOMPILER=... -DVIEW=... -DINCLUDE=... -DPROBES=... -P check_layers.cmake
function(compile probe result output)
  execute_process(COMMAND ${COMPILER} -std=c++20 -fsyntax-only -I${VIEW} -I${INCLUDE} ${PROBES}/${probe}
    RESULT_VARIABLE status ERROR_VARIABLE errors OUTPUT_QUIET)
  set(${result} ${status} PARENT_SCOPE)
  set(${output} "${errors}" PARENT_SCOPE)
endfunction()

compile(includes_below.cpp status errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "an include of a lower layer does not build:\n${errors}")
endif()
compile(includes_above.cpp status errors)
if(status EQUAL 0)
  message(FATAL_ERROR "an include of a higher layer builds; the layer view lets it through")
endif()
if(NOT errors MATCHES "runtime/string_set.h")
  message(FATAL_ERROR "the include of a higher layer failed for another reason:\n${errors}")
endif()
