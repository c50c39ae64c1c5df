# tervalo without any display: one line that says so and how to give one, exit 1.
#   cmake -DTERVALO=path -P NoDisplayTest.cmake
execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY --unset=QT_QPA_PLATFORM
                        ${TERVALO}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 30)
if(NOT rc EQUAL 1 OR NOT out STREQUAL "" OR NOT err MATCHES "^tervalo: no display found; set DISPLAY [^\n]*\n$")
  message(FATAL_ERROR "exit ${rc}\nstdout: ${out}\nstderr: ${err}")
endif()
