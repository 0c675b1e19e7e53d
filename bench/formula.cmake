# Evaluation of parsed Calc expressions: over bound doubles and against a record's texts.
# muparser is the reference the evaluation over doubles is measured against; without it the
# program builds and reports the reference as skipped.
qeb_add_benchmark(recordsets_formula_bench
  SOURCES ${CMAKE_SOURCE_DIR}/bench/recordsets_formula_bench.cpp LIBS kelmora)
if(TARGET recordsets_formula_bench)
  find_path(QEB_MUPARSER_INCLUDE muParser.h)
  find_library(QEB_MUPARSER_LIBRARY muparser)
  if(QEB_MUPARSER_INCLUDE AND QEB_MUPARSER_LIBRARY)
    target_include_directories(recordsets_formula_bench SYSTEM PRIVATE ${QEB_MUPARSER_INCLUDE})
    target_link_libraries(recordsets_formula_bench PRIVATE ${QEB_MUPARSER_LIBRARY})
    target_compile_definitions(recordsets_formula_bench PRIVATE QEB_HAVE_MUPARSER=1)
  else()
    message(STATUS "muparser not found (libmuparser-dev): the formula benchmark runs without its reference")
  endif()
endif()
