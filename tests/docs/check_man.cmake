# cmake -Dgroff=GROFF -Dpage=PAGE -P check_man.cmake
# Formats the manual page PAGE with every warning on; any warning fails.
execute_process(
  COMMAND ${groff} -man -ww -z ${page}
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT err STREQUAL "")
  message(FATAL_ERROR "groff -man -ww: ${rc}\n${err}")
endif()
