# The loopback server's answers to requests (files, uploads, user messages, data images).
target_sources(loopback-market-lib PRIVATE ${CMAKE_CURRENT_LIST_DIR}/market/RequestDesk.cpp)

# The feed's request kinds fill price series and record sets, so the feed library links
# Plintar and Kelmora. The feed's folder is read after this one, hence the deferred call.
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR}
  CALL target_link_libraries olbem-feed PUBLIC plintar kelmora)

qeb_add_tests(tools_requests_tests LABEL tools
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tests/RequestsLoopbackTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/tests/RequestDeskTest.cpp
  LIBS loopback-market-lib olbem-feed)

# The ping round trip to 127.0.0.1 in a private network namespace (root only; skipped
# elsewhere), where ping sockets can be allowed without touching the host's settings.
add_test(NAME PingRoundTripInPrivateNetwork
  COMMAND ${CMAKE_CURRENT_LIST_DIR}/ping-netns.sh $<TARGET_FILE:feed_tests>)
set_tests_properties(PingRoundTripInPrivateNetwork PROPERTIES LABELS feed SKIP_RETURN_CODE 77 TIMEOUT 60)
