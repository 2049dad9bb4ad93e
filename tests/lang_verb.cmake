# `hshtab lang`: the defaults for an application without settings, and on Linux the report of
# a settings file of the tests' own.
set(lang_config XDG_CONFIG_HOME=${CMAKE_CURRENT_SOURCE_DIR}/data/config)
if(CMAKE_CROSSCOMPILING)
  add_test(NAME lang_verb.ReportsTheDefaults COMMAND hshtab_tool lang hshtab-no-such-application)
else()
  add_test(NAME lang_verb.ReportsTheDefaults
           COMMAND ${CMAKE_COMMAND} -E env ${lang_config} $<TARGET_FILE:hshtab_tool> lang Nothing)
  add_test(NAME lang_verb.ReportsTheSettingsFile
           COMMAND ${CMAKE_COMMAND} -E env ${lang_config} $<TARGET_FILE:hshtab_tool> lang Sample)
  set_tests_properties(lang_verb.ReportsTheSettingsFile PROPERTIES PASS_REGULAR_EXPRESSION
    "settings: +[^\n]*/data/config/Tarnvellion/Sample/lang\nshort name: +ru \\(the default value\\)\nLCID: +1049 \\(0x0419\\) \\(the value \"ru\"\\)\ncharacter set: 204 \\(Russian")
endif()
set_tests_properties(lang_verb.ReportsTheDefaults PROPERTIES PASS_REGULAR_EXPRESSION
  "settings: +none [^\n]*\nshort name: +cz \\(defaults: nothing set\\)\nLCID: +1033 \\(0x0409\\) \\(defaults: nothing set\\)\ncharacter set: 0 \\(ANSI")
