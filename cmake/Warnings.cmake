# Warnings for every target of this project (not for consumers). Clang (the
# fuzz build) has no -Wshadow=local, only the much wider -Wshadow.
add_compile_options(-Wall -Wextra -Wpedantic -Wnon-virtual-dtor $<$<CXX_COMPILER_ID:GNU>:-Wshadow=local>)
if(OGL_WERROR)
  add_compile_options(-Werror)
endif()
