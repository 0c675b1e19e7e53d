qeb_add_benchmark(charting_bench SOURCES ${CMAKE_SOURCE_DIR}/bench/charting_bench.cpp LIBS vantrel)
