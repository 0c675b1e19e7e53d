# The owner-drawn menu figures, in the toolkit's benchmark program.
if(TARGET toolkit_bench)
  target_sources(toolkit_bench PRIVATE ${CMAKE_CURRENT_LIST_DIR}/toolkit_menu_bench.cpp)
endif()
