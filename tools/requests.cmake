# The loopback server's answers to requests (files, uploads, user messages, data images).
target_sources(loopback-market-lib PRIVATE ${CMAKE_CURRENT_LIST_DIR}/market/RequestDesk.cpp)

# The feed's request kinds fill price series and record sets, so the feed library links
# Plintar and Kelmora. The feed's folder is read after this one, hence the deferred call.
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR}
  CALL target_link_libraries olbem-feed PUBLIC plintar kelmora)
