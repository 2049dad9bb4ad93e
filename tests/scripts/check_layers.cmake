# Holds every `#include "folder/..."` in the files of each layer against the folders that
# layer may include, as cmake/Layers.cmake wrote them to RULES ("FOLDER=SEEN;SEEN..." lines).
# An include of a folder of the tree that the layer may not see fails, naming file, line and
# include; an include without a folder (the public header, a system header) is not judged.
#   cmake -DROOT=source-tree -DRULES=layer-rules.txt [-DOTHERS=folder;...] -P check_layers.cmake
# OTHERS names folders of the tree that are no layer, which no layer may include (tests/ ...).
file(STRINGS ${RULES} rules)
set(known ${OTHERS})
foreach(rule ${rules})
  string(REGEX REPLACE "=.*" "" folder "${rule}")
  string(REGEX REPLACE "/.*" "" top "${folder}")
  list(APPEND known ${top})
endforeach()

set(faults 0)
foreach(rule ${rules})
  string(REGEX REPLACE "=.*" "" folder "${rule}")
  string(REGEX REPLACE "^[^=]*=" "" sees "${rule}")
  set(allowed "")
  foreach(seen ${sees})
    string(REGEX REPLACE "/.*" "" top "${seen}")
    list(APPEND allowed ${top})
  endforeach()
  file(GLOB_RECURSE files RELATIVE ${ROOT} ${ROOT}/${folder}/*.h ${ROOT}/${folder}/*.cpp ${ROOT}/${folder}/*.c
       ${ROOT}/${folder}/*.rc)
  foreach(path ${files})
    file(STRINGS ${ROOT}/${path} lines)
    set(number 0)
    foreach(line IN LISTS lines)
      math(EXPR number "${number} + 1")
      if(NOT line MATCHES "^[ \t]*#[ \t]*include[ \t]*\"([^\"/]+)/([^\"]*)\"")
        continue()
      endif()
      set(included "${CMAKE_MATCH_1}")
      list(FIND known "${included}" is_known)
      list(FIND allowed "${included}" is_allowed)
      if(is_known GREATER -1 AND is_allowed EQUAL -1)
        message(SEND_ERROR "${path}:${number}: includes \"${included}/${CMAKE_MATCH_2}\", but the layer ${folder} "
                           "may include only ${allowed}")
        math(EXPR faults "${faults} + 1")
      endif()
    endforeach()
  endforeach()
endforeach()
if(faults GREATER 0)
  message(FATAL_ERROR "${faults} includes run against the layers")
endif()
