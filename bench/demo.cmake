# Benchmarks of the demonstration (included by bench/CMakeLists.txt).
find_package(benchmark REQUIRED)
find_package(Qt6 REQUIRED COMPONENTS Widgets Test)
add_executable(demo_bench ${CMAKE_CURRENT_LIST_DIR}/DemoBench.cpp)
target_link_libraries(demo_bench PRIVATE demo_unit1 Qt6::Widgets Qt6::Test benchmark::benchmark)
target_compile_definitions(demo_bench PRIVATE TERVALO_PATH="$<TARGET_FILE:tervalo>")
add_dependencies(demo_bench tervalo)

# Start-up next to the bare baseline program, when the tree has one: it must
# put `colour` at screen pixel `x, y` with its first frame.
set(OGL_BASELINE_TARGET "" CACHE STRING "Target of the bare baseline program for demo_bench")
set(OGL_BASELINE_PROBE "QPoint(2, 2)" CACHE STRING "Screen pixel the baseline's first frame paints")
set(OGL_BASELINE_COLOUR "qRgb(0, 0, 0)" CACHE STRING "Colour the baseline's first frame paints there")
if(OGL_BASELINE_TARGET AND TARGET ${OGL_BASELINE_TARGET})
  target_compile_definitions(demo_bench PRIVATE BASELINE_PATH="$<TARGET_FILE:${OGL_BASELINE_TARGET}>"
                                                BASELINE_PROBE=${OGL_BASELINE_PROBE} BASELINE_COLOUR=${OGL_BASELINE_COLOUR})
  add_dependencies(demo_bench ${OGL_BASELINE_TARGET})
endif()
