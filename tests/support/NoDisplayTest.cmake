# A program without a display, or with one that names nothing: one line that
# says which display could not be opened and how to give one, exit 1, never
# Qt's abort.
#   cmake -DPROGRAM=path -DNAME=tervalo [-DARGS=a;b] [-DEXTRA_ENV=VAR=VALUE;...] -DWORK=dir -P NoDisplayTest.cmake
# WORK becomes the runtime directory, where no compositor's socket is;
# EXTRA_ENV holds settings for every run (for one, an EGL with no driver).
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})

# expect(WHAT EXPECTED [VARIABLE=VALUE...]): with only those display settings.
function(expect what expected)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY --unset=WAYLAND_SOCKET
                          --unset=QT_QPA_PLATFORM --unset=XDG_SESSION_TYPE XDG_RUNTIME_DIR=${WORK} ${EXTRA_ENV} ${ARGN}
                          ${PROGRAM} ${ARGS}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 30)
  if(NOT rc EQUAL 1 OR NOT out STREQUAL "" OR NOT err MATCHES "^${NAME}: ${expected}[^\n]*\n$")
    message(FATAL_ERROR "${NAME}, ${what}: exit ${rc}\nstdout: ${out}\nstderr: ${err}")
  endif()
endfunction()

set(how "set DISPLAY \\(X11\\) or WAYLAND_DISPLAY \\(Wayland\\)")
expect("no display" "no display found. ${how}")
expect("an X display that is not there" "cannot open the X display :987 \\(DISPLAY\\). ${how} to a display that runs"
       DISPLAY=:987)
# Qt tries Wayland first when WAYLAND_DISPLAY is set, then X11.
expect("a Wayland display that is not there"
       "cannot open the Wayland display nosuch \\(WAYLAND_DISPLAY\\) or the X display :987 \\(DISPLAY\\). ${how}"
       WAYLAND_DISPLAY=nosuch DISPLAY=:987)
expect("a Wayland display that is not there, no X display" "cannot open the Wayland display nosuch \\(WAYLAND_DISPLAY\\). ${how}"
       WAYLAND_DISPLAY=nosuch)
expect("Wayland chosen, its display not there" "cannot open the Wayland display nosuch \\(WAYLAND_DISPLAY\\). ${how}"
       QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY=nosuch DISPLAY=:987)
expect("Wayland chosen, no display named" "no display found. ${how}" QT_QPA_PLATFORM=wayland)
# What the environment names is shown without what would break the line.
expect("a display name with a line break" "cannot open the X display :98.7 \\(DISPLAY\\). ${how}" "DISPLAY=:98\n7")
