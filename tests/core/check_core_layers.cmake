# Fails when a C++ file of the core (quillon_derive/src) includes a header of
# a folder above its own, or of a sibling at the same level: the folders run
# one way, from the C interface down to the vocabulary, so that each can be
# read, tested and changed knowing only the folders below it. The two
# generators sit at one level and include neither the other. `units/` stands
# outside the layers: it includes every source.
# Run as: cmake -DCORE_DIR=<quillon_derive/src> -P check_core_layers.cmake
cmake_minimum_required(VERSION 3.20)
# From the top down; folders joined by `|` share a level.
set(layers abi entry "derive_enum|derive_struct" layout impls parse tokens base)

set(level 0)
foreach(layer ${layers})
  string(REPLACE "|" ";" folders "${layer}")
  foreach(folder ${folders})
    set(level_of_${folder} ${level})
  endforeach()
  math(EXPR level "${level} + 1")
endforeach()

file(GLOB_RECURSE files RELATIVE ${CORE_DIR} ${CORE_DIR}/*.h ${CORE_DIR}/*.cpp)
set(found "")
foreach(file ${files})
  if(file MATCHES "^units/")
    continue()
  endif()
  string(REGEX MATCH "^[^/]+" own "${file}")
  if(NOT file MATCHES "/" OR NOT DEFINED level_of_${own})
    string(APPEND found "\n  ${file} is in no folder of the layers: give it one, "
      "or add its folder to tests/core/check_core_layers.cmake")
    continue()
  endif()
  file(STRINGS ${CORE_DIR}/${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  foreach(line ${includes})
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*" "\\1" header "${line}")
    # A bare name is found beside the file first.
    set(folder ${own})
    if(header MATCHES "/")
      string(REGEX MATCH "^[^/]+" folder "${header}")
    endif()
    if(header MATCHES "(^|/)\\.\\.(/|$)" OR NOT DEFINED level_of_${folder})
      string(APPEND found "\n  ${file} includes \"${header}\": name a header by its "
        "folder under quillon_derive/src")
    elseif(NOT folder STREQUAL own AND NOT level_of_${folder} GREATER level_of_${own})
      string(APPEND found "\n  ${file} includes \"${header}\", of a folder not below ${own}/")
    endif()
  endforeach()
endforeach()
if(found)
  message(FATAL_ERROR "A core file includes headers of its own folder and of the folders "
    "below it only (abi -> entry -> derive_enum, derive_struct -> layout -> impls -> parse "
    "-> tokens -> base):${found}")
endif()
