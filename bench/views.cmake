# The query record set over in-memory tables, and the symbol look-ups of the reference tables.
if(TARGET olbem-views AND TARGET olbem-shell)
  qeb_add_benchmark(views_bench
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/views_bench.cpp ${CMAKE_CURRENT_SOURCE_DIR}/views_grid_bench.cpp
      ${CMAKE_CURRENT_SOURCE_DIR}/views_commands_bench.cpp ${CMAKE_CURRENT_SOURCE_DIR}/views_links_bench.cpp
    LIBS olbem-shell olbem-views kelmora)
  # A selection click, beside the same query in SQLite's in-memory database.
  find_package(SQLite3 QUIET)
  if(TARGET views_bench AND SQLite3_FOUND)
    target_sources(views_bench PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/views_selection_bench.cpp)
    target_link_libraries(views_bench PRIVATE SQLite::SQLite3)
  endif()
endif()
