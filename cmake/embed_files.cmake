# Writes OUT, a C++ file holding files of DIR as string constants, so that a
# program carries what it serves or reads (a page, sourced data with every
# provenance line) without a file beside it.
# Usage: cmake -DDIR=<folder> -DOUT=<file.cpp> -DHEADER=<header to include>
#              -DNAMESPACE=<namespace> "-DFILES=kName=file;kOther=file" -P embed_files.cmake
set(delimiter "nbl_file")  # a raw string's delimiter: at most 16 characters
get_filename_component(folder "${DIR}" NAME)
set(text "// Generated from ${folder}/ by embed_files.cmake; do not edit.\n#include \"${HEADER}\"\n\nnamespace ${NAMESPACE} {\n")
foreach(pair IN LISTS FILES)
  string(REPLACE "=" ";" parts "${pair}")
  list(GET parts 0 name)
  list(GET parts 1 file)
  file(READ "${DIR}/${file}" content)
  string(FIND "${content}" ")${delimiter}" clash)
  if(NOT clash EQUAL -1)
    message(FATAL_ERROR "${file} holds the text )${delimiter}")
  endif()
  string(APPEND text "\nextern const std::string_view ${name} = R\"${delimiter}(${content})${delimiter}\";\n")
endforeach()
string(APPEND text "\n}  // namespace ${NAMESPACE}\n")
file(WRITE "${OUT}.tmp" "${text}")
file(COPY_FILE "${OUT}.tmp" "${OUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUT}.tmp")
