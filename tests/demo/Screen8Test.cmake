# tervalo for a few seconds on an 8-bit screen, where Qt's raster engine draws
# no widget: it says so once, and Qt's complaint about each paint stays quiet.
#   cmake -DTERVALO=path -P Screen8Test.cmake   (on an 8-bit X display)
execute_process(COMMAND timeout 4 ${TERVALO} RESULT_VARIABLE rc ERROR_VARIABLE err TIMEOUT 60)
string(REGEX MATCHALL "cannot show Qt's widgets" notices "${err}")
list(LENGTH notices count)
if(NOT count EQUAL 1 OR err MATCHES "QPainter::|QWidget::paintEngine")
  message(FATAL_ERROR "exit ${rc}, stderr:\n${err}")
endif()
