qeb_add_benchmark(sources_bench SOURCES ${CMAKE_SOURCE_DIR}/bench/sources_bench.cpp LIBS plintar)
