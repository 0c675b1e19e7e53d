# Evaluation of parsed Calc expressions: over bound doubles and against a record's texts.
qeb_add_benchmark(recordsets_formula_bench
  SOURCES ${CMAKE_SOURCE_DIR}/bench/recordsets_formula_bench.cpp LIBS kelmora)
