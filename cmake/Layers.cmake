# Each folder of the sources is a layer: a CMake target whose target_link_libraries name the
# layers below it, which is the direction includes may take. Every file includes by folder
# from the root of the tree ("catalog/catalog.h"); the test layers.IncludesOnlyGoDown
# (tests/scripts/check_layers.cmake) holds each `#include "folder/..."` of a layer against
# the folders that layer may see, so an include the wrong way ("runtime/..." from catalog/)
# fails the tests instead of creeping in.
#
#   hshtab_layer(NAME SOURCES file... [BELOW layer...] [FOLDER dir] [KIND OBJECT|STATIC])
#
# makes the target hshtab_NAME, linked to the layers below; FOLDER defaults to NAME.
function(hshtab_layer name)
  cmake_parse_arguments(LAYER "" "FOLDER;KIND" "SOURCES;BELOW" ${ARGN})
  if(NOT LAYER_FOLDER)
    set(LAYER_FOLDER ${name})
  endif()
  if(NOT LAYER_KIND)
    set(LAYER_KIND OBJECT)
  endif()
  add_library(hshtab_${name} ${LAYER_KIND} ${LAYER_SOURCES})
  hshtab_layer_sees(hshtab_${name} ${name} ${LAYER_FOLDER} ${LAYER_BELOW})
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

# Records that `target`, the layer `name` in `folder`, may include its own folder and what
# the layers `below...` may, and gives it the root of the tree and the public header.
function(hshtab_layer_sees target name folder)
  set(sees ${folder})
  foreach(below ${ARGN})
    get_property(below_sees GLOBAL PROPERTY HSHTAB_LAYER_SEES_${below})
    list(APPEND sees ${below_sees})
  endforeach()
  list(REMOVE_DUPLICATES sees)
  set_property(GLOBAL PROPERTY HSHTAB_LAYER_SEES_${name} ${sees})
  set_property(GLOBAL PROPERTY HSHTAB_LAYER_FOLDER_${name} ${folder})
  set_property(GLOBAL APPEND PROPERTY HSHTAB_LAYERS ${name})

  target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/include)
  target_compile_definitions(${target} PRIVATE HSHTAB_BUILDING)
endfunction()

# Writes `file`: a line "FOLDER=SEEN;SEEN..." for each layer's folder, naming every folder its
# files may include; layers that share a folder see what either sees.
function(hshtab_write_layer_rules file)
  get_property(layers GLOBAL PROPERTY HSHTAB_LAYERS)
  set(folders "")
  foreach(name ${layers})
    get_property(folder GLOBAL PROPERTY HSHTAB_LAYER_FOLDER_${name})
    get_property(sees GLOBAL PROPERTY HSHTAB_LAYER_SEES_${name})
    string(MAKE_C_IDENTIFIER "${folder}" id)
    list(APPEND folders ${folder})
    list(APPEND sees_${id} ${sees})
  endforeach()
  list(REMOVE_DUPLICATES folders)
  set(text "")
  foreach(folder ${folders})
    string(MAKE_C_IDENTIFIER "${folder}" id)
    list(REMOVE_DUPLICATES sees_${id})
    list(SORT sees_${id})
    string(APPEND text "${folder}=${sees_${id}}\n")
  endforeach()
  file(WRITE ${file} "${text}")
endfunction()
