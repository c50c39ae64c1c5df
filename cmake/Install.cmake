# Install rules and the exported package: another project writes
#   find_package(OGLComponents REQUIRED)
#   target_link_libraries(app PRIVATE OGLComponents::oglcomponents)
# Headers keep their repository paths ("components/OGLView.h",
# "platform/model/Component.h") under include/oglcomponents/.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(OGL_INSTALL_INCLUDEDIR ${CMAKE_INSTALL_INCLUDEDIR}/oglcomponents)
set(OGL_INSTALL_CMAKEDIR ${CMAKE_INSTALL_LIBDIR}/cmake/OGLComponents)

# The static libraries behind oglcomponents and the platform parts their headers
# and links need, plus the floating-point environment and the stored form for
# programs that want them (linked by name: OGLComponents::platform_storedform).
# The export fails at configure time if one of them links a library missing
# here, so a new dependency cannot slip out of the package.
set(_ogl_platform_parts model controls gl x11 fpenv storedform)
set(_ogl_installed oglsettings oglview oglpalette oglviewwidget)
list(TRANSFORM _ogl_platform_parts PREPEND platform_ OUTPUT_VARIABLE _ogl_platform_targets)
list(APPEND _ogl_installed ${_ogl_platform_targets})
set(_ogl_targets oglcomponents)
foreach(t IN LISTS _ogl_installed)
  if(TARGET ${t})
    list(APPEND _ogl_targets ${t})
    get_target_property(_dirs ${t} INTERFACE_INCLUDE_DIRECTORIES)
    if(NOT _dirs MATCHES "INSTALL_INTERFACE")
      target_include_directories(${t} PUBLIC $<INSTALL_INTERFACE:${OGL_INSTALL_INCLUDEDIR}>)
    endif()
  endif()
endforeach()

# The public headers are C++20.
target_compile_features(oglcomponents INTERFACE cxx_std_20)

# A sanitizer build's static libraries need the sanitizer runtimes in the
# program that links them.
if(OGL_SANITIZE)
  target_link_options(oglcomponents INTERFACE $<INSTALL_INTERFACE:-fsanitize=address,undefined>)
endif()

install(TARGETS ${_ogl_targets} EXPORT OGLComponentsTargets
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR})

install(DIRECTORY components/ DESTINATION ${OGL_INSTALL_INCLUDEDIR}/components
  FILES_MATCHING PATTERN "*.h")
foreach(part IN LISTS _ogl_platform_parts)
  if(TARGET platform_${part})
    install(DIRECTORY platform/${part}/ DESTINATION ${OGL_INSTALL_INCLUDEDIR}/platform/${part}
      FILES_MATCHING PATTERN "*.h" PATTERN "*.inl")
  endif()
endforeach()

install(EXPORT OGLComponentsTargets NAMESPACE OGLComponents:: DESTINATION ${OGL_INSTALL_CMAKEDIR})
configure_package_config_file(cmake/OGLComponentsConfig.cmake.in
  ${CMAKE_CURRENT_BINARY_DIR}/OGLComponentsConfig.cmake
  INSTALL_DESTINATION ${OGL_INSTALL_CMAKEDIR})
write_basic_package_version_file(${CMAKE_CURRENT_BINARY_DIR}/OGLComponentsConfigVersion.cmake
  VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
install(FILES
  ${CMAKE_CURRENT_BINARY_DIR}/OGLComponentsConfig.cmake
  ${CMAKE_CURRENT_BINARY_DIR}/OGLComponentsConfigVersion.cmake
  DESTINATION ${OGL_INSTALL_CMAKEDIR})
