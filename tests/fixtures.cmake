# Fixture files, copied to where the tests run (bin/data), natively and under Wine.
file(GLOB hshtab_fixtures CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/data/*)
foreach(fixture ${hshtab_fixtures})
  get_filename_component(name ${fixture} NAME)
  configure_file(${fixture} ${CMAKE_BINARY_DIR}/bin/data/${name} COPYONLY)
endforeach()
