# The clubs window: one club chosen, every pane requeried through the frame.
if(TARGET olbem-community)
  qeb_add_benchmark(community_bench
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/community_bench.cpp
    LIBS olbem-community olbem-resources kelmora)
endif()
