# A step of hshtab_add_translations()' target, run with `cmake -P`:
#   cmake -DFAILED=FILE -P HshtabTranslations.cmake -- COMMAND...
#       runs COMMAND (the extract); when it reports keys the base lacks (or fails), writes FILE
#       and goes on, so that the template and the merges still run;
#   cmake -DFAILED=FILE -P HshtabTranslations.cmake
#       the last step: fails when FILE stands, so the keys are still fixed.
set(command "")
set(after_separator FALSE)
foreach(index RANGE 1 ${CMAKE_ARGC})
  if(index EQUAL CMAKE_ARGC)
    break()
  endif()
  if(after_separator)
    list(APPEND command "${CMAKE_ARGV${index}}")
  elseif(CMAKE_ARGV${index} STREQUAL "--")
    set(after_separator TRUE)
  endif()
endforeach()

if(command)
  execute_process(COMMAND ${command} RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    file(WRITE ${FAILED} "${status}\n")
    message(STATUS "The template and the PO files are brought in step all the same")
  endif()
elseif(EXISTS ${FAILED})
  file(REMOVE ${FAILED})
  message(FATAL_ERROR "hshtab extract reported keys the base lacks (above): add them to the base, or remove their uses")
endif()
