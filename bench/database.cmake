# A memory table loaded from a local SQLite database through the real driver.
find_package(SQLite3 QUIET)
if(SQLite3_FOUND)
  qeb_add_benchmark(recordsets_database_bench
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/recordsets_database_bench.cpp
    LIBS kelmora SQLite::SQLite3)
  if(TARGET recordsets_database_bench AND TARGET sorbix)
    add_dependencies(recordsets_database_bench sorbix)
  endif()
endif()
