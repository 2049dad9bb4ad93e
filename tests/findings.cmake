# The registry of findings (base/finding_codes.h): a code it lacks does not compile.
if(NOT CMAKE_CROSSCOMPILING)
  add_test(NAME findings.ACodeTheRegistryLacksDoesNotCompile
    COMMAND ${CMAKE_COMMAND} -DCOMPILER=${CMAKE_CXX_COMPILER} -DROOT=${CMAKE_SOURCE_DIR}
            -DPROBE=${CMAKE_CURRENT_SOURCE_DIR}/findings/code_probe.cpp
            -P ${CMAKE_CURRENT_SOURCE_DIR}/scripts/check_finding_codes.cmake)
endif()
