# Each folder of the sources is a layer: an object library that compiles against a view of
# the source tree holding only its own folder and the folders of the layers below it, so an
# include the wrong way ("runtime/..." from catalog/) fails to build instead of creeping in.
#
#   hshtab_layer(NAME SOURCES file... [BELOW layer...] [FOLDER dir] [KIND OBJECT|STATIC])
#
# makes the target hshtab_NAME, linked to the layers below; FOLDER defaults to NAME. The view lies in
# ${CMAKE_BINARY_DIR}/layers/NAME and holds symbolic links to the folders it may see.
function(hshtab_layer name)
  cmake_parse_arguments(LAYER "" "FOLDER;KIND" "SOURCES;BELOW" ${ARGN})
  if(NOT LAYER_FOLDER)
    set(LAYER_FOLDER ${name})
  endif()
  if(NOT LAYER_KIND)
    set(LAYER_KIND OBJECT)
  endif()
  add_library(hshtab_${name} ${LAYER_KIND} ${LAYER_SOURCES})
  hshtab_layer_view(hshtab_${name} ${name} ${LAYER_FOLDER} ${LAYER_BELOW})
  # A library of its own (a workflow layer) takes the library's layers from hshtab_static,
  # so their objects are linked once.
  foreach(below ${LAYER_BELOW})
    get_target_property(below_kind hshtab_${below} TYPE)
    if(LAYER_KIND STREQUAL "OBJECT" OR NOT below_kind STREQUAL "OBJECT_LIBRARY")
      target_link_libraries(hshtab_${name} PUBLIC hshtab_${below})
    else()
      target_link_libraries(hshtab_${name} PUBLIC hshtab_static)
    endif()
  endforeach()
endfunction()

# Gives `target` the view of layer `name`: its `folder` and what the layers `below...` see.
function(hshtab_layer_view target name folder)
  set(sees ${folder})
  foreach(below ${ARGN})
    get_property(below_sees GLOBAL PROPERTY HSHTAB_LAYER_SEES_${below})
    list(APPEND sees ${below_sees})
  endforeach()
  list(REMOVE_DUPLICATES sees)
  set_property(GLOBAL PROPERTY HSHTAB_LAYER_SEES_${name} ${sees})

  set(view ${CMAKE_BINARY_DIR}/layers/${name})
  file(REMOVE_RECURSE ${view})
  file(MAKE_DIRECTORY ${view})
  foreach(folder ${sees})
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${folder} ${view}/${folder} SYMBOLIC)
  endforeach()

  target_include_directories(${target} PRIVATE ${view} ${CMAKE_SOURCE_DIR}/include)
  target_compile_definitions(${target} PRIVATE HSHTAB_BUILDING)
endfunction()
