# Makes the UTF-8 locales LOCALES (ru_RU;ja_JP) in FOLDER with localedef, for runs that take
# their code page from the locale (LOCPATH=FOLDER): nothing on the system changes.
#   cmake -DLOCALEDEF=... -DFOLDER=... -DLOCALES=... -P make_locales.cmake
file(MAKE_DIRECTORY ${FOLDER})
foreach(locale ${LOCALES})
  if(EXISTS ${FOLDER}/${locale}.UTF-8/LC_CTYPE)
    continue()
  endif()
  # localedef reports warnings through its exit status; the file it leaves decides.
  execute_process(COMMAND ${LOCALEDEF} -c -i ${locale} -f UTF-8 ${FOLDER}/${locale}.UTF-8
    RESULT_VARIABLE ignored OUTPUT_QUIET ERROR_VARIABLE errors)
  if(NOT EXISTS ${FOLDER}/${locale}.UTF-8/LC_CTYPE)
    message(FATAL_ERROR "localedef could not make ${locale}.UTF-8:\n${errors}")
  endif()
endforeach()
