# Runs quillon-expand once and compares what it prints and returns; see
# CMakeLists.txt for the variables.
if(NEEDS_RUSTFMT)
  find_program(RUSTFMT rustfmt)
  if(NOT RUSTFMT)
    message("rustfmt is not on the PATH")
    cmake_language(EXIT 77)
  endif()
endif()

# RUSTC is set only where a test gives it: without it the tool looks for
# rustc on the PATH.
set(environment --unset=RUSTC)
if(PATH_OVERRIDE)
  list(APPEND environment PATH=${PATH_OVERRIDE})
endif()
if(RUSTC_OVERRIDE)
  list(APPEND environment RUSTC=${RUSTC_OVERRIDE})
endif()
set(command ${CMAKE_COMMAND} -E env ${environment} ${TOOL} ${ARGS})
set(input_option)
if(STDIN)
  set(input_option INPUT_FILE ${WORKDIR}/${STDIN})
endif()
execute_process(COMMAND ${command}
  WORKING_DIRECTORY ${WORKDIR}
  ${input_option}
  OUTPUT_VARIABLE actual_stdout
  ERROR_VARIABLE actual_stderr
  RESULT_VARIABLE actual_status)

if(DEFINED ENV{QUILLON_UPDATE_GOLDEN})
  file(WRITE ${EXPECTED_STDOUT} "${actual_stdout}")
  file(WRITE ${EXPECTED_STDERR} "${actual_stderr}")
endif()

set(failed FALSE)
if(NOT actual_status STREQUAL EXPECTED_STATUS)
  message("exit status ${actual_status}, expected ${EXPECTED_STATUS}")
  set(failed TRUE)
endif()
foreach(stream stdout stderr)
  string(TOUPPER ${stream} upper)
  set(expected_file ${EXPECTED_${upper}})
  set(expected "")
  if(EXISTS ${expected_file})
    file(READ ${expected_file} expected)
  endif()
  if(NOT actual_${stream} STREQUAL expected)
    get_filename_component(expected_name ${expected_file} NAME)
    set(actual_file ${ACTUAL_DIR}/${expected_name})
    file(WRITE ${actual_file} "${actual_${stream}}")
    message("${stream} differs from ${expected_file}:")
    execute_process(COMMAND diff -u ${expected_file} ${actual_file})
    set(failed TRUE)
  endif()
endforeach()
if(failed)
  message(FATAL_ERROR "quillon-expand ${ARGS}: unexpected result")
endif()
