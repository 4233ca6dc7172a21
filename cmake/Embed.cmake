# embed_files(OUTPUT <cpp> SYMBOL <name> FILES <f1> <f2> ...)
# Generates a C++ source at build time holding each file's bytes as a constant
# array, plus a table `<name>` of {name, data, size} entries in the given order.
# The files are read when the build runs, so an edited file is picked up.
set(EMBED_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/EmbedScript.cmake)

function(embed_files)
  cmake_parse_arguments(E "" "OUTPUT;SYMBOL" "FILES" ${ARGN})
  add_custom_command(
    OUTPUT ${E_OUTPUT}
    COMMAND ${CMAKE_COMMAND} -DOUTPUT=${E_OUTPUT} -DSYMBOL=${E_SYMBOL}
            "-DFILES=${E_FILES}" -P ${EMBED_SCRIPT}
    DEPENDS ${E_FILES} ${EMBED_SCRIPT}
    COMMENT "Embedding ${E_SYMBOL}"
    VERBATIM)
endfunction()
