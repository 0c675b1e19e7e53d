# The broker line's link form (timed scramble inside the session-key scramble) both ways.
qeb_add_benchmark(trading_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/trading_bench.cpp LIBS olbem-wire)
