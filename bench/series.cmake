qeb_add_benchmark(series_bench SOURCES ${CMAKE_SOURCE_DIR}/bench/series_bench.cpp LIBS plintar)
# Tulip Indicators is the reference the moving average is measured against when
# QEB_TULIP_DIR names a folder holding its single-file build (indicators.h and
# tiamalgamation.c, as the npm package tulind ships them under external/); without it the
# program builds and reports no such figure.
set(QEB_TULIP_DIR "" CACHE PATH "Tulip Indicators' indicators.h and tiamalgamation.c, for series_bench")
if(TARGET series_bench AND QEB_TULIP_DIR)
  if(EXISTS ${QEB_TULIP_DIR}/indicators.h AND EXISTS ${QEB_TULIP_DIR}/tiamalgamation.c)
    add_library(qeb_tulip_reference STATIC ${QEB_TULIP_DIR}/tiamalgamation.c)
    target_include_directories(qeb_tulip_reference SYSTEM PUBLIC ${QEB_TULIP_DIR})
    target_compile_options(qeb_tulip_reference PRIVATE -w)
    target_link_libraries(series_bench PRIVATE qeb_tulip_reference m)
    target_compile_definitions(series_bench PRIVATE QEB_HAVE_TULIP=1)
  else()
    message(STATUS "QEB_TULIP_DIR has no indicators.h and tiamalgamation.c: series_bench runs without Tulip")
  endif()
endif()
