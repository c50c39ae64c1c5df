# Writes the man page with the release and the folder of the package's
# documents filled in; compressed, as man reads it and as a distribution
# ships it, when OUT ends in .gz. Run at build time for the tests and at
# install time for the page installed, whose folder is under the prefix then
# given (`cmake --install --prefix` may differ from the configured one).
#   cmake -DIN=oglform.1.in -DOUT=oglform.1[.gz] -DVERSION=1.2.0 -DDOCDIR=/usr/share/doc/oglcomponents
#         -P ConfigureManPage.cmake
set(PROJECT_VERSION ${VERSION})
set(OGL_MAN_DOCDIR ${DOCDIR})
if(OUT MATCHES "\\.gz$")
  string(REGEX REPLACE "\\.gz$" "" page ${OUT})
  configure_file(${IN} ${page} @ONLY)
  execute_process(COMMAND gzip -9nc ${page} OUTPUT_FILE ${OUT} RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "gzip ${page}: ${rc}")
  endif()
else()
  configure_file(${IN} ${OUT} @ONLY)
endif()
