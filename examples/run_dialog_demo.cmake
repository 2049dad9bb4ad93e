# Runs dialog_demo on the English and the German table, pressing its language button twice,
# and checks every text it prints after each switch: translated captions, buttons, statics
# and check boxes; the edit field and the combo box as the user left them.
set(english [[
caption   Settings
Static    User name:
Edit      IDS_DEMO_NAME
Static    Language:
ComboBox  Deutsch
Edit      Deutsch
Button    Options
Button    Stay signed in
Button    Start minimised
Button    &Deutsch
Button    OK
Button    Cancel
]])
set(german [[
caption   Einstellungen
Static    Benutzername:
Edit      IDS_DEMO_NAME
Static    Sprache:
ComboBox  Deutsch
Edit      Deutsch
Button    Optionen
Button    Angemeldet bleiben
Button    Verkleinert starten
Button    &English
Button    OK
Button    Abbrechen
]])
set(expected "${english}--\n${german}--\n${english}")

foreach(pair "${SOURCE};${TABLE}" "${OTHER_SOURCE};${OTHER_TABLE}")
  list(GET pair 0 source)
  list(GET pair 1 table)
  execute_process(COMMAND ${EMULATOR} ${WRITER} ${source} ${table} RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "writing ${table} failed: ${status}")
  endif()
endforeach()
execute_process(COMMAND ${EMULATOR} ${DEMO} ${TABLE} ${OTHER_TABLE} --press-switch 2
  OUTPUT_VARIABLE output RESULT_VARIABLE status)
string(REPLACE "\r\n" "\n" output "${output}")
message("${output}")
if(NOT status EQUAL 0)
  message(FATAL_ERROR "dialog_demo failed: ${status}")
endif()
if(NOT output STREQUAL expected)
  message(FATAL_ERROR "dialog_demo printed other texts than expected:\n${expected}")
endif()
