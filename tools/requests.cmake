# The loopback server's answers to requests (files, uploads, user messages, data images).
target_sources(loopback-market-lib PRIVATE ${CMAKE_CURRENT_LIST_DIR}/market/RequestDesk.cpp)

qeb_add_tests(tools_requests_tests LABEL tools
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tests/RequestsLoopbackTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/tests/RequestDeskTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/tests/FrameLoopbackTest.cpp
  LIBS loopback-market-lib olbem-feed)

# The ping round trip to 127.0.0.1 in a private network namespace (root only; skipped
# elsewhere), where ping sockets can be allowed without touching the host's settings.
add_test(NAME PingRoundTripInPrivateNetwork
  COMMAND ${CMAKE_CURRENT_LIST_DIR}/ping-netns.sh $<TARGET_FILE:feed_tests>)
set_tests_properties(PingRoundTripInPrivateNetwork PROPERTIES LABELS feed SKIP_RETURN_CODE 77 TIMEOUT 60)
