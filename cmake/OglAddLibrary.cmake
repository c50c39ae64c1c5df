# ogl_add_library(<name> [SHARED] <source>...)
#
# A library of the package (a part, or the package's library itself) or of
# the demonstration, static unless SHARED. Whatever links it includes
# headers by their path from the top of the tree
# ("platform/model/Component.h", "components/OGLView.h") and gets
# platform/model/Export.h, which components/CMakeLists.txt generates into the
# build tree: OGL_EXPORT marks the public face, the classes and functions a
# program may use; everything else stays hidden. The installed package keeps
# the same paths under include/oglcomponents/.
include(GNUInstallDirs)
set(OGL_INSTALL_INCLUDEDIR ${CMAKE_INSTALL_INCLUDEDIR}/oglcomponents)

function(ogl_add_library name)
  cmake_parse_arguments(PARSE_ARGV 1 LIB "SHARED" "" "")
  set(kind STATIC)
  if(LIB_SHARED)
    set(kind SHARED)
  endif()
  add_library(${name} ${kind} ${LIB_UNPARSED_ARGUMENTS})
  target_include_directories(${name} PUBLIC
    $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}> $<BUILD_INTERFACE:${PROJECT_BINARY_DIR}/include>
    $<INSTALL_INTERFACE:${OGL_INSTALL_INCLUDEDIR}>)
endfunction()
