# Live views and grouping over a 5,000-row set, beside the same select re-run in SQLite.
find_package(SQLite3)
if(SQLite3_FOUND)
  qeb_add_benchmark(recordsets_queries_bench
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/recordsets_queries_bench.cpp
    LIBS kelmora SQLite::SQLite3)
endif()
