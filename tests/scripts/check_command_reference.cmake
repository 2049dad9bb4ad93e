# docs/commands.md against the one the option tables make now (MADE): a verb, option or
# finding changed without the reference fails here, with the command that brings it up to date.
file(READ ${MADE} made)
file(READ ${SHIPPED} shipped)
if(NOT made STREQUAL shipped)
  message(FATAL_ERROR "docs/commands.md is not what the option tables make; bring it up to date with\n"
                      "  cp ${MADE} ${SHIPPED}")
endif()
