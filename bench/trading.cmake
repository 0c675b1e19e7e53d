# The broker line's link form (timed scramble inside the session-key scramble) both ways; the
# orders view's live ticks and row colours.
if(TARGET olbem-trading AND TARGET olbem-seed-lib)
  qeb_add_benchmark(trading_bench
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/trading_bench.cpp ${CMAKE_CURRENT_LIST_DIR}/trading_views_bench.cpp
    LIBS olbem-wire olbem-trading olbem-seed-lib)
else()
  qeb_add_benchmark(trading_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/trading_bench.cpp LIBS olbem-wire)
endif()
