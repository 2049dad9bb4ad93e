# Runs dialog_demo on the German table and checks every text it prints: translated captions,
# buttons, statics and check boxes; the edit field and the combo box as the user left them.
set(expected [[
caption   Einstellungen
Static    Benutzername:
Edit      IDS_DEMO_NAME
Static    Sprache:
ComboBox  Deutsch
Edit      Deutsch
Button    Optionen
Button    Angemeldet bleiben
Button    Verkleinert starten
Button    OK
Button    Abbrechen
]])

execute_process(COMMAND ${EMULATOR} ${WRITER} ${SOURCE} ${TABLE} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "writing ${TABLE} failed: ${status}")
endif()
execute_process(COMMAND ${EMULATOR} ${DEMO} ${TABLE}
  OUTPUT_VARIABLE output RESULT_VARIABLE status)
string(REPLACE "\r\n" "\n" output "${output}")
message("${output}")
if(NOT status EQUAL 0)
  message(FATAL_ERROR "dialog_demo failed: ${status}")
endif()
if(NOT output STREQUAL expected)
  message(FATAL_ERROR "dialog_demo printed other texts than expected:\n${expected}")
endif()
