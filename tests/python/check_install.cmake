# cmake -Dbuild=BUILDDIR -Dstage=DIR -Dpython=PYTHON -P check_install.cmake
# Installs BUILDDIR under DESTDIR=DIR with the prefix /usr/local; the package
# must land in Debian's dist-packages for that prefix and compute the case of
# the README there, and the installed nbl-plot must write a picture.
file(REMOVE_RECURSE "${stage}")
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env DESTDIR=${stage}
          ${CMAKE_COMMAND} --install ${build} --prefix /usr/local
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed (${rc}):\n${out}")
endif()

execute_process(
  COMMAND ${python} -c "import sys; print('%d.%d' % sys.version_info[:2])"
  OUTPUT_VARIABLE version OUTPUT_STRIP_TRAILING_WHITESPACE)
set(root "${stage}/usr/local")
set(packages "${root}/lib/python${version}/dist-packages")
foreach(file bin/nbl-plot share/man/man1/nbl-plot.1 lib/python${version}/dist-packages/nbl/__init__.py)
  if(NOT EXISTS "${root}/${file}")
    message(FATAL_ERROR "not installed: /usr/local/${file}\n${out}")
  endif()
endforeach()

execute_process(
  COMMAND ${CMAKE_COMMAND} -E env PYTHONPATH=${packages}
          ${python} -c "import nbl; print(nbl.run(D=6, WT=105, T=5, OB=30, CAPPCT=20, CAPNUM=1, V=2000)['TN'])"
  WORKING_DIRECTORY ${stage}
  RESULT_VARIABLE rc OUTPUT_VARIABLE shown ERROR_VARIABLE shown)
if(NOT rc EQUAL 0 OR NOT shown STREQUAL "1858\n")
  message(FATAL_ERROR "the installed package printed (${rc}):\n${shown}")
endif()

execute_process(
  COMMAND ${CMAKE_COMMAND} -E env PYTHONPATH=${packages} MPLBACKEND=Agg
          ${root}/bin/nbl-plot nbl D=6 WT=105 V=2000 -o ${stage}/nbl.png
  RESULT_VARIABLE rc OUTPUT_VARIABLE shown ERROR_VARIABLE shown)
if(NOT rc EQUAL 0 OR NOT EXISTS ${stage}/nbl.png)
  message(FATAL_ERROR "the installed nbl-plot ended with ${rc}:\n${shown}")
endif()
file(REMOVE_RECURSE "${stage}")
