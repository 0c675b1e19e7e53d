# A new user's data root: the local database, its data-link file, the default workspace and
# the files the commands read (the palette by its tool). The workspace and layouts are
# written by the views' and the main frame's own record writers.
# It writes the windows' own files, so it comes with the windowed build only.
if(NOT QEB_GUI)
  return()
endif()
find_package(SQLite3 REQUIRED)
add_library(olbem-seed-lib STATIC ${CMAKE_CURRENT_LIST_DIR}/seed/SeedRoot.cpp)
qeb_warnings(olbem-seed-lib)
target_link_libraries(olbem-seed-lib PUBLIC loopback-market-lib PRIVATE olbem-shell olbem-views olbem-community vantrel plintar platform-gui SQLite::SQLite3)

add_executable(olbem-seed-root ${CMAKE_CURRENT_LIST_DIR}/seed/main.cpp)
qeb_warnings(olbem-seed-root)
target_compile_definitions(olbem-seed-root PRIVATE QEB_VERSION="${PROJECT_VERSION}")
target_link_libraries(olbem-seed-root PRIVATE olbem-seed-lib platform-core)

# Every program answers --help and --version and refuses options it does not know, writing
# nothing; the seed tool writes each missing file once.
qeb_add_tests(tools_programs_tests LABEL tools
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tests/ProgramOptionsTest.cpp
  LIBS olbem-seed-lib olbem-views platform-core)
add_dependencies(tools_programs_tests olbem-seed-root olbem-default-palette olbem olbem-dde
  loopback-market)
target_compile_definitions(tools_programs_tests PRIVATE
  QEB_VERSION="${PROJECT_VERSION}"
  QEB_SEED_TOOL="$<TARGET_FILE:olbem-seed-root>"
  QEB_PALETTE_TOOL="$<TARGET_FILE:olbem-default-palette>"
  QEB_PROGRAM="$<TARGET_FILE:olbem>"
  QEB_DDE_TOOL="$<TARGET_FILE:olbem-dde>"
  QEB_MARKET_TOOL="$<TARGET_FILE:loopback-market>")
