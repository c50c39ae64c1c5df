# Debian packages of the install components (scripts/package builds them):
#   runtime      liboglcomponents3              the shared library (its ABI major)
#   development  liboglcomponents-dev           headers, CMake and pkg-config packages, static library
#   designer     oglcomponents-designer-plugin  the Qt Designer plugin
#   runtime also the model importer's helper, libexec/oglcomponents/oglmodel-import
#   tools        oglcomponents-tools            oglform, oglview
# Configure with -DBUILD_SHARED_LIBS=ON -DCMAKE_INSTALL_PREFIX=/usr
# -DOGL_DEBIAN_PACKAGES=ON; the last adds each package's copyright and
# changelog under share/doc/<package>, as Debian wants them.
option(OGL_DEBIAN_PACKAGES "Install each Debian package's copyright and changelog" OFF)

set(CPACK_PACKAGE_NAME oglcomponents)
set(CPACK_PACKAGE_VENDOR "the OGLComponents authors")
set(CPACK_PACKAGE_CONTACT "OGLComponents developers <oglcomponents@example.org>")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR}/packages)
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL runtime development)
if(OGL_BUILD_DESIGNER_PLUGIN)
  list(APPEND CPACK_COMPONENTS_ALL designer)
endif()
if(OGL_BUILD_TOOLS)
  list(APPEND CPACK_COMPONENTS_ALL tools)
endif()

set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${CPACK_PACKAGE_CONTACT})
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(OGL_DEBIAN_VERSION ${PROJECT_VERSION}-${CPACK_DEBIAN_PACKAGE_RELEASE})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SOURCE oglcomponents)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
# A program built against this version runs on any later one of the same SONAME.
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS_POLICY ">=")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# The library is not installed where the other packages' dependencies are
# found: it is named by the package that holds it.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${PROJECT_BINARY_DIR}/components)
set(_ogl_runtime_dep "liboglcomponents${OGL_ABI_MAJOR} (= ${OGL_DEBIAN_VERSION})")
# CPack indents a description's lines and marks its empty ones as Debian wants.
set(_ogl_body [[
A set of reusable components for C++ desktop programs on Qt 6 that draw
with fixed-function OpenGL: a view control with its rendering context, a
camera, notifying settings objects (colours, fog, vectors), the view as a
Qt widget, and the stored form in which they keep their values.]])

set(CPACK_DEBIAN_RUNTIME_PACKAGE_NAME liboglcomponents${OGL_ABI_MAJOR})
set(CPACK_DEBIAN_RUNTIME_PACKAGE_SECTION libs)
set(CPACK_DEBIAN_RUNTIME_PACKAGE_CONTROL_EXTRA ${PROJECT_SOURCE_DIR}/cmake/debian/triggers)
set(CPACK_POST_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/debian/UseLdconfigTrigger.cmake)
set(CPACK_COMPONENT_RUNTIME_DESCRIPTION
  "OpenGL components for Qt programs - shared library\n${_ogl_body}\n\nThis package holds the shared library and the helper program that reads\nmodel files for it.")

set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_NAME liboglcomponents-dev)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_SECTION libdevel)
# What the CMake package's find_dependency and the pkg-config Requires need
# (OGL_LIBRARY_DEPENDENCIES, components/CMakeLists.txt).
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_DEPENDS
  "${_ogl_runtime_dep}, qt6-base-dev, libgl-dev, libglu1-mesa-dev, libegl-dev, libx11-dev")
set(CPACK_COMPONENT_DEVELOPMENT_DESCRIPTION
  "OpenGL components for Qt programs - development files\n${_ogl_body}\n\nThis package holds the headers, the CMake package (OGLComponents), the\npkg-config file (oglcomponents) and the static library.")

set(CPACK_DEBIAN_DESIGNER_PACKAGE_NAME oglcomponents-designer-plugin)
set(CPACK_DEBIAN_DESIGNER_PACKAGE_SECTION devel)
set(CPACK_DEBIAN_DESIGNER_PACKAGE_DEPENDS ${_ogl_runtime_dep})
set(CPACK_DEBIAN_DESIGNER_PACKAGE_ENHANCES designer-qt6)
set(CPACK_COMPONENT_DESIGNER_DESCRIPTION
  "OpenGL components for Qt programs - Qt Designer plugin\n${_ogl_body}\n\nThis package holds the Qt Designer plugin of OGLViewWidget, which\nQUiLoader uses too.")

set(CPACK_DEBIAN_TOOLS_PACKAGE_NAME oglcomponents-tools)
set(CPACK_DEBIAN_TOOLS_PACKAGE_SECTION utils)
set(CPACK_COMPONENT_TOOLS_DESCRIPTION
  "OpenGL components for Qt programs - tools\n${_ogl_body}\n\nThis package holds oglform, which dumps, converts, checks and renders\ncomponent descriptions, and oglview, a viewer of 3D model files that also\ndraws them into pictures without a display.")

if(OGL_DEBIAN_PACKAGES)
  # Each package's own documents: the copyright file (machine-readable) and
  # the Debian changelog, compressed as Debian ships them.
  configure_file(${PROJECT_SOURCE_DIR}/cmake/debian/changelog.in ${PROJECT_BINARY_DIR}/debian/changelog @ONLY)
  set(_ogl_changelog ${PROJECT_BINARY_DIR}/debian/changelog.Debian.gz)
  add_custom_command(OUTPUT ${_ogl_changelog}
    COMMAND gzip -9nc ${PROJECT_BINARY_DIR}/debian/changelog > ${_ogl_changelog}
    DEPENDS ${PROJECT_BINARY_DIR}/debian/changelog COMMENT "Compressing the Debian changelog")
  add_custom_target(ogl_debian_changelog ALL DEPENDS ${_ogl_changelog})
  foreach(component IN LISTS CPACK_COMPONENTS_ALL)
    string(TOUPPER ${component} _upper)
    install(FILES ${PROJECT_SOURCE_DIR}/cmake/debian/copyright ${_ogl_changelog}
      DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/${CPACK_DEBIAN_${_upper}_PACKAGE_NAME} COMPONENT ${component})
  endforeach()
endif()

include(CPack)
