# Runs the command-line program on one sensing configuration and compiles
# the generated header and source against the firmware stand-in headers.
#
#   cmake -DCLI=<program> -DCONFIG=<file.kvpalpix> -DWORK_DIR=<dir>
#         -DFIRMWARE_DIR=<tests/data/firmware> -DCC=<gcc> -P kv_generated_pair_compile.cmake
#
# The program may rewrite the configuration file it reads, so it runs on a
# copy. The pin macros of sensors and shields are named after each design's
# electrodes; the pin checks of the generated header name them, and a small
# file handed to the compiler with -include defines each of them.
foreach(_var CLI CONFIG WORK_DIR FIRMWARE_DIR CC)
    if(NOT DEFINED ${_var})
        message(FATAL_ERROR "${_var} is not set")
    endif()
endforeach()

file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}/out")
get_filename_component(_name "${CONFIG}" NAME)
file(COPY "${CONFIG}" DESTINATION "${WORK_DIR}")

execute_process(
    COMMAND "${CMAKE_COMMAND}" -E env KV_FIXED_DATETIME=2024-01-02T03:04:05 USER=kvtest
            "${CLI}" --config "${WORK_DIR}/${_name}" --output-dir "${WORK_DIR}/out"
    RESULT_VARIABLE _rc OUTPUT_VARIABLE _out ERROR_VARIABLE _err)
# A sanitizer report fails the test whatever the exit code: its report on
# standard error or one of the exit codes the sanitizers are given
# (86 AddressSanitizer and LeakSanitizer, 87 LeakSanitizer, 88 UBSan).
if(_err MATCHES "Sanitizer|runtime error:" OR _rc MATCHES "^(86|87|88)$")
    message(FATAL_ERROR "sanitizer report in the program (exit code ${_rc}):\n${_out}${_err}")
endif()
if(NOT _rc EQUAL 0)
    message(FATAL_ERROR "generation failed (${_rc}):\n${_out}${_err}")
endif()

set(_header "${WORK_DIR}/out/kvcfg_palpix.h")
set(_source "${WORK_DIR}/out/kvcfg_palpix.c")
foreach(_file "${_header}" "${_source}")
    if(NOT EXISTS "${_file}")
        message(FATAL_ERROR "not generated: ${_file}")
    endif()
endforeach()

file(STRINGS "${_header}" _checks REGEX "^#error [A-Za-z0-9_]+ Sensor is not assigned")
set(_pins "/* Sensor and shield pins of this design (test stand-in). */\n")
set(_index 0)
foreach(_line IN LISTS _checks)
    string(REGEX REPLACE "^#error ([A-Za-z0-9_]+) Sensor is not assigned.*" "\\1" _pin "${_line}")
    math(EXPR _bit "${_index} % 8")
    string(APPEND _pins "#define ${_pin}_PORT KV_GPIO_PRT0\n#define ${_pin}_PIN (${_bit}u)\n")
    math(EXPR _index "${_index} + 1")
endforeach()
file(WRITE "${WORK_DIR}/pins.h" "${_pins}")

set(_flags -std=c99 -Wall -Wextra -Werror -fsyntax-only -I "${FIRMWARE_DIR}"
           -I "${WORK_DIR}/out" -include "${WORK_DIR}/pins.h")
# The header on its own (as C, not as a header to precompile), then the
# source, which includes it.
foreach(_file "${_header}" "${_source}")
    execute_process(COMMAND "${CC}" ${_flags} -x c "${_file}"
                    RESULT_VARIABLE _rc OUTPUT_VARIABLE _out ERROR_VARIABLE _err)
    if(NOT _rc EQUAL 0)
        message(FATAL_ERROR "${_file} does not compile:\n${_out}${_err}")
    endif()
endforeach()
message(STATUS "${_name}: generated pair compiles")
