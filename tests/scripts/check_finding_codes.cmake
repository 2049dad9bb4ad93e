# A finding can only carry a code of the registry: the probe compiles with a registered code
# and does not with one the registry lacks, naming the registry in the error.
# Run with -DCOMPILER=c++ -DROOT=the source tree -DPROBE=tests/findings/code_probe.cpp.
function(compile code out_status out_error)
  execute_process(COMMAND ${COMPILER} -std=c++20 -fsyntax-only -I${ROOT} -I${ROOT}/include
                          "-DCODE=\"${code}\"" ${PROBE}
    RESULT_VARIABLE status ERROR_VARIABLE error)
  set(${out_status} ${status} PARENT_SCOPE)
  set(${out_error} "${error}" PARENT_SCOPE)
endfunction()
compile("duplicate-key" status error)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "a finding with a registered code does not compile:\n${error}")
endif()
compile("no-such-code" status error)
if(status EQUAL 0)
  message(FATAL_ERROR "a finding with a code the registry lacks compiles")
endif()
if(NOT error MATCHES "finding code not in base/finding_codes.h")
  message(FATAL_ERROR "the compiler does not say the code is not in the registry:\n${error}")
endif()
