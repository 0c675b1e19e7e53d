# The loopback market server: a library for in-process tests and the program scripts/run starts.
add_library(loopback-market-lib STATIC
  ${CMAKE_CURRENT_LIST_DIR}/market/ClubDesk.cpp
  ${CMAKE_CURRENT_LIST_DIR}/market/MarketData.cpp
  ${CMAKE_CURRENT_LIST_DIR}/market/MarketServer.cpp)
qeb_warnings(loopback-market-lib)
# The wire only: the server shares the protocol with the workstation, not its tables.
target_link_libraries(loopback-market-lib PUBLIC olbem-wire)

add_executable(loopback-market ${CMAKE_CURRENT_LIST_DIR}/market/main.cpp)
qeb_warnings(loopback-market)
target_compile_definitions(loopback-market PRIVATE QEB_VERSION="${PROJECT_VERSION}")
target_link_libraries(loopback-market PRIVATE loopback-market-lib)

qeb_add_tests(tools_market_tests LABEL tools
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tests/MarketServerTest.cpp
  LIBS loopback-market-lib)

# The server's clubs, also against the workstation's club commands.
qeb_add_tests(tools_club_tests LABEL tools
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tests/ClubDeskTest.cpp
  LIBS loopback-market-lib olbem-community-clubs)

# The market session against this server, and the loopback feed replayed into the tables.
qeb_add_tests(tools_session_tests LABEL tools
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tests/SessionLoopbackTest.cpp
  LIBS loopback-market-lib olbem-feed)
target_compile_definitions(tools_session_tests PRIVATE
  QEB_TOOLS_TESTS_DIR="${CMAKE_CURRENT_LIST_DIR}/tests")
