# The main frame's figures: the context menu with many user objects, the colour grid.
if(QEB_GUI AND TARGET olbem-shell)
  qeb_add_benchmark(shell_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/shell_bench.cpp
    LIBS olbem-shell)
endif()
