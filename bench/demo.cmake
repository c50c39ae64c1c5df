# Benchmarks of the demonstration (included by bench/CMakeLists.txt), and its
# start-up next to the bare baseline program's: OGL_BASELINE_TARGET, whose
# first frame puts OGL_BASELINE_COLOUR at screen pixel OGL_BASELINE_PROBE.
find_package(benchmark REQUIRED)
find_package(Qt6 REQUIRED COMPONENTS Widgets Test)
add_executable(demo_bench ${CMAKE_CURRENT_LIST_DIR}/DemoBench.cpp)
target_link_libraries(demo_bench PRIVATE demo_unit1 Qt6::Widgets Qt6::Test benchmark::benchmark)
target_compile_definitions(demo_bench PRIVATE TERVALO_PATH="$<TARGET_FILE:tervalo>"
  BASELINE_PATH="$<TARGET_FILE:${OGL_BASELINE_TARGET}>" BASELINE_PROBE=${OGL_BASELINE_PROBE}
  BASELINE_COLOUR=${OGL_BASELINE_COLOUR})
add_dependencies(demo_bench tervalo ${OGL_BASELINE_TARGET})
