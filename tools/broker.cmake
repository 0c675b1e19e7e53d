# The loopback broker server: a library for in-process tests and the program scripts/run starts.
add_library(loopback-broker-lib STATIC
  ${CMAKE_CURRENT_LIST_DIR}/broker/BrokerData.cpp
  ${CMAKE_CURRENT_LIST_DIR}/broker/BrokerServer.cpp)
qeb_warnings(loopback-broker-lib)
# The wire only, as the market server: the protocol is shared, the tables are not.
target_link_libraries(loopback-broker-lib PUBLIC olbem-wire)

add_executable(loopback-broker ${CMAKE_CURRENT_LIST_DIR}/broker/main.cpp)
qeb_warnings(loopback-broker)
target_compile_definitions(loopback-broker PRIVATE QEB_VERSION="${PROJECT_VERSION}")
target_link_libraries(loopback-broker PRIVATE loopback-broker-lib)

# The broker logon against this server.
qeb_add_tests(tools_broker_tests LABEL tools
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tests/BrokerLoopbackTest.cpp
  LIBS loopback-broker-lib loopback-market-lib olbem-trading-core)
add_dependencies(tools_broker_tests loopback-broker)
target_compile_definitions(tools_broker_tests PRIVATE
  QEB_VERSION="${PROJECT_VERSION}" QEB_BROKER_TOOL="$<TARGET_FILE:loopback-broker>")
