# The voice codec, the RTF reader and writer and the line comparison, with no window code;
# the codec against sox's own through its library when libsox-dev is installed.
if(TARGET olbem-community-core)
  qeb_add_benchmark(community_core_bench
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/community_core_bench.cpp
    LIBS olbem-community-core)
  find_library(QEB_SOX_LIBRARY sox)
  find_path(QEB_SOX_INCLUDE sox.h)
  if(TARGET community_core_bench AND QEB_SOX_LIBRARY AND QEB_SOX_INCLUDE)
    target_include_directories(community_core_bench PRIVATE ${QEB_SOX_INCLUDE})
    target_link_libraries(community_core_bench PRIVATE ${QEB_SOX_LIBRARY})
    target_compile_definitions(community_core_bench PRIVATE QEB_HAVE_SOX=1)
  endif()
endif()
