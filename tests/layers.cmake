# The layers: every include of a layer's files goes to its own folder or a layer below it
# (cmake/Layers.cmake), checked on the tree, and the check itself on probes that run up.
hshtab_write_layer_rules(${CMAKE_BINARY_DIR}/layer_rules.txt)
add_test(NAME layers.IncludesOnlyGoDown
  COMMAND ${CMAKE_COMMAND} -DROOT=${CMAKE_SOURCE_DIR} -DRULES=${CMAKE_BINARY_DIR}/layer_rules.txt
    "-DOTHERS=tests;bench;fuzz;examples" -P ${CMAKE_CURRENT_SOURCE_DIR}/scripts/check_layers.cmake)
add_test(NAME layers.CheckFailsOnAnIncludeRunningUp
  COMMAND ${CMAKE_COMMAND} -DCHECKER=${CMAKE_CURRENT_SOURCE_DIR}/scripts/check_layers.cmake
    -DRULES=${CMAKE_BINARY_DIR}/layer_rules.txt -DPROBES=${CMAKE_CURRENT_SOURCE_DIR}/layers
    -P ${CMAKE_CURRENT_SOURCE_DIR}/scripts/check_layers_probe.cmake)
