# Decoding of coded and text rows, and framed messages over the loopback.
qeb_add_benchmark(feed_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/feed_bench.cpp LIBS olbem-wire)
