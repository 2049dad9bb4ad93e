# Run after a Windows program is linked (hshtab_copy_runtime_dlls() in HshtabAddTables.cmake):
# copies the DLLs it needs, found by reading its imports and theirs, from the given folders
# beside it, so that it starts from the build tree (under Wine too) without a PATH.
#
#   cmake -DPROGRAM=file.exe -DIMPORTED=dll;... -DFOLDERS=dir;... -DOBJDUMP=objdump
#         -P HshtabRuntimeDlls.cmake
#
# IMPORTED are the DLLs of the libraries it links (hshtab.dll), FOLDERS those of the
# toolchain's runtime. Only DLLs found in their folders are copied; those of Windows itself
# are found in none of them and stay where they are.
set(CMAKE_GET_RUNTIME_DEPENDENCIES_PLATFORM windows+pe)
set(CMAKE_GET_RUNTIME_DEPENDENCIES_TOOL objdump)
set(CMAKE_GET_RUNTIME_DEPENDENCIES_COMMAND ${OBJDUMP})
set(folders "")
foreach(dll ${IMPORTED})
  get_filename_component(dll ${dll} DIRECTORY)
  list(APPEND folders ${dll})
endforeach()
list(APPEND folders ${FOLDERS})
list(REMOVE_DUPLICATES folders)
file(GET_RUNTIME_DEPENDENCIES
  EXECUTABLES ${PROGRAM}
  DIRECTORIES ${folders}
  PRE_EXCLUDE_REGEXES "^api-ms-" "^ext-ms-"
  RESOLVED_DEPENDENCIES_VAR found
  UNRESOLVED_DEPENDENCIES_VAR system)
get_filename_component(folder ${PROGRAM} DIRECTORY)
foreach(dll ${found})
  get_filename_component(from ${dll} DIRECTORY)
  if(NOT from STREQUAL folder)
    file(COPY ${dll} DESTINATION ${folder})
  endif()
endforeach()
