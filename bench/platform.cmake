# Number reading and formatting of the platform layer, beside the C library's forms.
qeb_add_benchmark(platform_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/platform_bench.cpp
  LIBS platform-core)
