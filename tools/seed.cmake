# A new user's data root: the local database, its data-link file (and the palette by its tool).
find_package(SQLite3 REQUIRED)
add_library(olbem-seed-lib STATIC ${CMAKE_CURRENT_LIST_DIR}/seed/SeedRoot.cpp)
qeb_warnings(olbem-seed-lib)
target_link_libraries(olbem-seed-lib PUBLIC loopback-market-lib PRIVATE SQLite::SQLite3)

add_executable(olbem-seed-root ${CMAKE_CURRENT_LIST_DIR}/seed/main.cpp)
qeb_warnings(olbem-seed-root)
target_link_libraries(olbem-seed-root PRIVATE olbem-seed-lib platform-core)
