# A small DDE client: one request, or advise loops until interrupted.
add_executable(olbem-dde ${CMAKE_CURRENT_LIST_DIR}/dde/DdeTool.cpp)
qeb_warnings(olbem-dde)
target_compile_definitions(olbem-dde PRIVATE QEB_VERSION="${PROJECT_VERSION}")
target_link_libraries(olbem-dde PRIVATE platform-core)
