# Fails when a C++ file of the core (quillon_derive/src) includes a standard
# header other than the four the core is built on: each costs every user's
# build of the derive its parsing (see base/vocabulary.h). The C interface's
# header spells two of them the C way, for C callers.
# Run as: cmake -DCORE_DIR=<quillon_derive/src> -P check_core_headers.cmake
cmake_minimum_required(VERSION 3.20)
set(allowed cstddef cstdint new initializer_list)
set(allowed_in_c_header ${allowed} stddef.h stdint.h)
set(c_header abi/quillon_abi.h)
file(GLOB_RECURSE files RELATIVE ${CORE_DIR} ${CORE_DIR}/*.h ${CORE_DIR}/*.cpp)
set(found "")
foreach(file ${files})
  set(allowed_here ${allowed})
  if(file STREQUAL c_header)
    set(allowed_here ${allowed_in_c_header})
  endif()
  file(STRINGS ${CORE_DIR}/${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]*<")
  foreach(line ${includes})
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*<([^>]*)>.*" "\\1" header "${line}")
    if(NOT header IN_LIST allowed_here)
      string(APPEND found "\n  quillon_derive/src/${file} includes <${header}>")
    endif()
  endforeach()
endforeach()
if(found)
  message(FATAL_ERROR "The core includes only <cstddef>, <cstdint>, <new> and "
    "<initializer_list> (and the C forms of the first two in ${c_header}):${found}")
endif()
