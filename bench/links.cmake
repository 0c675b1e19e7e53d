# The data links' figures join the feed's program: the DDE hook on market updates, advise
# throughput over the socket, and MetaStock writes.
if(TARGET feed_bench AND TARGET olbem-links)
  target_sources(feed_bench PRIVATE ${CMAKE_CURRENT_LIST_DIR}/feed_links_bench.cpp
    ${CMAKE_CURRENT_LIST_DIR}/AllocationCount.cpp)
  target_link_libraries(feed_bench PRIVATE olbem-links)
endif()
