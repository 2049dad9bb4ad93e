# How programs and the DLL carry the compiler's runtime on each target.
#
# x86-64 Windows: everything linked statically, so hshtab.dll needs only system DLLs.
# i686 Windows: mingw's DWARF unwinder only throws across a DLL boundary when both sides
# share one libgcc_s_dw2-1.dll, so libgcc (and libwinpthread, which it needs) are DLLs
# shipped beside hshtab.dll; libstdc++ stays static.
set(HSHTAB_RUNTIME_DLLS "")
if(WIN32 AND CMAKE_SIZEOF_VOID_P EQUAL 4)
  foreach(dll libgcc_s_dw2-1.dll libwinpthread-1.dll)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
      OUTPUT_VARIABLE found OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT IS_ABSOLUTE "${found}" OR NOT EXISTS "${found}")
      find_file(found_${dll} ${dll} PATHS /usr/i686-w64-mingw32/lib NO_DEFAULT_PATH REQUIRED)
      set(found ${found_${dll}})
    endif()
    list(APPEND HSHTAB_RUNTIME_DLLS ${found})
  endforeach()
  file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
  file(COPY ${HSHTAB_RUNTIME_DLLS} DESTINATION ${CMAKE_BINARY_DIR}/bin)
  install(FILES ${HSHTAB_RUNTIME_DLLS} DESTINATION bin)
endif()

function(hshtab_link_runtime target)
  if(NOT WIN32)
    return()
  endif()
  if(CMAKE_SIZEOF_VOID_P EQUAL 8)
    target_link_options(${target} PRIVATE -static)
  else()
    target_link_options(${target} PRIVATE -shared-libgcc -static-libstdc++)
  endif()
endfunction()
