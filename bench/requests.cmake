# Replies routed to pending requests: chart rows into a price series, object chunks.
qeb_add_benchmark(requests_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/requests_bench.cpp LIBS olbem-feed)
