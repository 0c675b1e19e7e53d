# Record-set update throughput: update strings replayed into a watched set.
qeb_add_benchmark(recordsets_bench SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/recordsets_bench.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/AllocationCount.cpp LIBS kelmora)
