# The driver's load of a local table, side by side with SQLite's own interface.
if(TARGET sorbix-impl)
  find_package(SQLite3 QUIET)
  find_package(ODBC QUIET)
  if(SQLite3_FOUND AND ODBC_FOUND)
    qeb_add_benchmark(dbdriver_bench SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/dbdriver_bench.cpp
      LIBS sorbix-impl SQLite::SQLite3 ODBC::ODBC)
  endif()
endif()
