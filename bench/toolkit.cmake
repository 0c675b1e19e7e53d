if(QEB_GUI)
  qeb_add_benchmark(toolkit_bench SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/toolkit_bench.cpp
    ${CMAKE_CURRENT_LIST_DIR}/toolkit_bars_bench.cpp
    LIBS olbem-toolkit)
endif()
