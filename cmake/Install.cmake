# Install rules and the exported package: another project writes
#   find_package(OGLComponents 1.2 REQUIRED)
#   target_link_libraries(app PRIVATE OGLComponents::oglcomponents)
# or, without CMake, `pkg-config --cflags --libs oglcomponents`.
# Headers keep their repository paths ("components/OGLView.h",
# "platform/model/Component.h") under include/oglcomponents/.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

# OGL_INSTALL_INCLUDEDIR comes with ogl_add_library (cmake/OglAddLibrary.cmake).
set(OGL_INSTALL_CMAKEDIR ${CMAKE_INSTALL_LIBDIR}/cmake/OGLComponents)

# A sanitizer build's library needs the sanitizer runtimes in the program that links it.
if(OGL_SANITIZE)
  target_link_options(oglcomponents INTERFACE $<INSTALL_INTERFACE:-fsanitize=address,undefined>)
endif()

# Install components, one for each Debian package (cmake/Packages.cmake):
# runtime (the shared library, and the models' importer helper under
# libexec/oglcomponents, components/model/), development (headers, CMake and
# pkg-config packages, the static library, the documentation), designer (the
# Qt Designer plugin, designer/) and tools (oglform and oglview, tools/).
set(_ogl_installed oglcomponents ${OGL_PACKAGE_LIBRARY})
if(BUILD_SHARED_LIBS)
  list(APPEND _ogl_installed oglcomponents_static ogl_library_static)
endif()
install(TARGETS ${_ogl_installed} EXPORT OGLComponentsTargets
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT development
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT runtime NAMELINK_COMPONENT development)

# The public headers. The others belong to the library's inside: what they
# declare is not exported. The components' public headers are the ones at the
# top of components/; each library's own folder under it holds its sources
# and private headers, none of them installed.
set(_ogl_inner_headers
  platform/controls/WindowLink.h platform/controls/WindowInput.h platform/controls/ControlInput.h
  platform/controls/ParentWindow.h platform/controls/QtInput.h
  platform/gl/SurfaceBackend.h platform/gl/EglContext.h platform/x11/Display.h platform/x11/DisplayConnection.h
  platform/storedform/BinaryFormat.h platform/storedform/ComponentReader.h platform/storedform/ComponentWriter.h
  platform/storedform/Extended.h platform/storedform/TextFormat.h platform/storedform/Utf8.h)
list(APPEND _ogl_inner_headers platform/controls/ControlPrivate.h platform/gl/SurfacePrivate.h)
foreach(part IN ITEMS components platform/model platform/storedform platform/controls platform/gl
                      platform/x11 platform/forms platform/fpenv)
  file(GLOB _headers RELATIVE ${PROJECT_SOURCE_DIR} ${part}/*.h ${part}/*.inl)
  list(REMOVE_ITEM _headers ${_ogl_inner_headers})
  install(FILES ${_headers} DESTINATION ${OGL_INSTALL_INCLUDEDIR}/${part} COMPONENT development)
endforeach()
install(FILES ${PROJECT_BINARY_DIR}/include/platform/model/Export.h
  DESTINATION ${OGL_INSTALL_INCLUDEDIR}/platform/model COMPONENT development)

install(EXPORT OGLComponentsTargets NAMESPACE OGLComponents:: DESTINATION ${OGL_INSTALL_CMAKEDIR}
  COMPONENT development)
configure_package_config_file(cmake/OGLComponentsConfig.cmake.in
  ${CMAKE_CURRENT_BINARY_DIR}/OGLComponentsConfig.cmake
  INSTALL_DESTINATION ${OGL_INSTALL_CMAKEDIR})
# Requests are answered within the ABI line only (the file says why).
configure_file(cmake/OGLComponentsConfigVersion.cmake.in ${CMAKE_CURRENT_BINARY_DIR}/OGLComponentsConfigVersion.cmake
  @ONLY)
install(FILES
  ${CMAKE_CURRENT_BINARY_DIR}/OGLComponentsConfig.cmake
  ${CMAKE_CURRENT_BINARY_DIR}/OGLComponentsConfigVersion.cmake
  DESTINATION ${OGL_INSTALL_CMAKEDIR} COMPONENT development)

# pkg-config: paths relative to the .pc file, so the package may be installed anywhere.
set(_ogl_pcdir ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
file(RELATIVE_PATH OGL_PC_PREFIX /${_ogl_pcdir} /)
string(REGEX REPLACE "/$" "" OGL_PC_PREFIX "\${pcfiledir}/${OGL_PC_PREFIX}")
if(BUILD_SHARED_LIBS)
  set(OGL_PC_LIBS "-loglcomponents")
else()
  set(OGL_PC_LIBS "-Wl,--whole-archive -loglcomponents -Wl,--no-whole-archive")
endif()
if(OGL_SANITIZE)
  string(APPEND OGL_PC_LIBS " -fsanitize=address,undefined")
endif()
configure_file(cmake/oglcomponents.pc.in ${CMAKE_CURRENT_BINARY_DIR}/oglcomponents.pc @ONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/oglcomponents.pc DESTINATION ${_ogl_pcdir} COMPONENT development)

# The licence and the README, where a distribution keeps a package's documents.
set(OGL_INSTALL_DOCDIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/oglcomponents)
install(FILES LICENSE README.md CHANGELOG.md DESTINATION ${OGL_INSTALL_DOCDIR} COMPONENT development)
