# The layers are enforced by the build: a file of a layer sees only the layers below it.
if(NOT CMAKE_CROSSCOMPILING)
  add_test(NAME layers.IncludesOnlyGoDown
    COMMAND ${CMAKE_COMMAND} -DCOMPILER=${CMAKE_CXX_COMPILER} -DVIEW=${CMAKE_BINARY_DIR}/layers/catalog
      -DINCLUDE=${CMAKE_SOURCE_DIR}/include -DPROBES=${CMAKE_CURRENT_SOURCE_DIR}/layers
      -P ${CMAKE_CURRENT_SOURCE_DIR}/scripts/check_layers.cmake)
endif()
