qeb_add_benchmark(series_bench SOURCES ${CMAKE_SOURCE_DIR}/bench/series_bench.cpp LIBS plintar)
