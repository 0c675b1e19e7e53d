# The clubs window: one club chosen, every pane requeried through the frame. The rich text view
# showing an article.
if(TARGET olbem-community)
  qeb_add_benchmark(community_bench
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/community_bench.cpp
    LIBS olbem-community olbem-resources kelmora)
endif()
