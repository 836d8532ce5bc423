# Fails when two files of one unity unit (quillon_derive/src/units) declare
# the same name in their anonymous namespaces. A unit is one translation
# unit, so those namespaces are one: the same name with other parameters
# would become an overload that a call in either file may silently take.
# Run as: cmake -DCORE_DIR=<quillon_derive/src> -P check_unit_local_names.cmake
cmake_minimum_required(VERSION 3.20)

# The names a line at column 0 of an anonymous namespace declares: a
# function (`Type name(`), a type, an alias or a constant.
function(declared_name line out)
  set(name "")
  if(line MATCHES "^(struct|class|enum class|enum|union|using) ([A-Za-z_][A-Za-z0-9_]*)")
    set(name ${CMAKE_MATCH_2})
  elseif(line MATCHES "^constexpr [^=(]* ([A-Za-z_][A-Za-z0-9_]*)( =|\\[|{)")
    set(name ${CMAKE_MATCH_1})
  elseif(line MATCHES "^[A-Za-z_][^=(]*[ *&]([A-Za-z_][A-Za-z0-9_]*)\\(")
    set(name ${CMAKE_MATCH_1})
  endif()
  if(line MATCHES "^(template|return|namespace) ")
    set(name "")
  endif()
  set(${out} "${name}" PARENT_SCOPE)
endfunction()

set(failures "")
file(GLOB units ${CORE_DIR}/units/*.cpp)
foreach(unit ${units})
  get_filename_component(unit_name ${unit} NAME)
  file(STRINGS ${unit} includes REGEX "^#include \"[^\"]+\\.cpp\"")
  set(seen_names "")
  foreach(include ${includes})
    string(REGEX REPLACE "^#include \"([^\"]+)\".*" "\\1" source ${include})
    # One list element per line: `;` and unpaired brackets would split or
    # join elements, and neither matters to a name.
    file(READ ${CORE_DIR}/${source} text)
    string(REPLACE ";" "," text "${text}")
    string(REPLACE "[" "<" text "${text}")
    string(REPLACE "]" ">" text "${text}")
    string(REPLACE "\n" ";" lines "${text}")
    set(anonymous FALSE)
    set(names "")
    foreach(line IN LISTS lines)
      if(line STREQUAL "namespace {")
        set(anonymous TRUE)
      elseif(line STREQUAL "}  // namespace")
        set(anonymous FALSE)
      elseif(anonymous)
        declared_name("${line}" name)
        if(name)
          list(APPEND names ${name})
        endif()
      endif()
    endforeach()
    list(REMOVE_DUPLICATES names)
    foreach(name IN LISTS names)
      string(MAKE_C_IDENTIFIER "${name}" key)
      if(DEFINED owner_${key})
        string(APPEND failures
               "  ${unit_name}: `${name}` in ${owner_${key}} and ${source}\n")
      else()
        set(owner_${key} ${source})
        list(APPEND seen_names ${key})
      endif()
    endforeach()
  endforeach()
  foreach(key IN LISTS seen_names)
    unset(owner_${key})
  endforeach()
endforeach()

if(failures)
  message(FATAL_ERROR "file-local names shared within a unit; give each its "
                      "file's own name:\n${failures}")
endif()
