# Socket bytes to record-set updates through the market session, with live views attached.
qeb_add_benchmark(session_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/session_bench.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AllocationCount.cpp
  LIBS olbem-feed loopback-market-lib)
