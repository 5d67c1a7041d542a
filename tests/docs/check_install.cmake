# cmake -Dbuild=BUILDDIR -Dstage=DIR -Dsession=INPUT -P check_install.cmake
# Installs BUILDDIR under DESTDIR=DIR with the prefix /usr/local, checks that
# bin/nbl and share/man/man1/nbl.1 are there, and runs the installed program
# on the scripted session INPUT (it must end with status 0).
file(REMOVE_RECURSE "${stage}")
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env DESTDIR=${stage}
          ${CMAKE_COMMAND} --install ${build} --prefix /usr/local
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed (${rc}):\n${out}")
endif()

set(root "${stage}/usr/local")
foreach(file bin/nbl share/man/man1/nbl.1)
  if(NOT EXISTS "${root}/${file}")
    message(FATAL_ERROR "not installed: /usr/local/${file}\n${out}")
  endif()
endforeach()

execute_process(
  COMMAND "${root}/bin/nbl"
  INPUT_FILE "${session}"
  RESULT_VARIABLE rc OUTPUT_VARIABLE shown ERROR_VARIABLE shown)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the installed nbl ended with ${rc}:\n${shown}")
endif()
file(REMOVE_RECURSE "${stage}")
