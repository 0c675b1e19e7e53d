# Expression parser core, the three grammars, parse trees and built-in functions.
# The grammars are generated from their rules; their shift/reduce conflicts are expected and
# resolve by shifting, which gives the trees the languages are defined by.
find_package(BISON 3.8 REQUIRED)
foreach(grammar Calc Formula Where)
  BISON_TARGET(${grammar}Grammar ${CMAKE_CURRENT_LIST_DIR}/${grammar}Grammar.y
    ${CMAKE_CURRENT_BINARY_DIR}/${grammar}Grammar.cpp
    DEFINES_FILE ${CMAKE_CURRENT_BINARY_DIR}/${grammar}Grammar.h
    COMPILE_FLAGS "-Wall")
  set_source_files_properties(${BISON_${grammar}Grammar_OUTPUT_SOURCE} PROPERTIES
    COMPILE_OPTIONS "-Wno-unused-but-set-variable;-Wno-unused-function")
endforeach()

list(APPEND kelmora_sources
  ${CMAKE_CURRENT_LIST_DIR}/Bison.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PNode.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FuncMan.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Parsers.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TextValues.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GrammarChoice.cpp
  ${BISON_CalcGrammar_OUTPUT_SOURCE}
  ${BISON_FormulaGrammar_OUTPUT_SOURCE}
  ${BISON_WhereGrammar_OUTPUT_SOURCE})

# Calls inside the library (the tree walk recursing, the rounding) bind directly, not through
# the PLT: the evaluation runs per node. The six-digit rounding relies on separate multiply
# and add steps, which a fused multiply-add would change. GCC keeps each step's jump to the
# next in place only for short jumps unless told otherwise.
set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/PNode.cpp PROPERTIES
  COMPILE_OPTIONS "-fno-semantic-interposition;-ffp-contract=off;$<$<CXX_COMPILER_ID:GNU>:--param=max-goto-duplication-insns=40>")

qeb_add_tests(recordsets_formula_tests LABEL recordsets
  SOURCES
    ${CMAKE_CURRENT_SOURCE_DIR}/tests/BisonLexerTest.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/tests/GrammarTreeTest.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/tests/PNodeEvalTest.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/tests/FuncManTest.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/tests/ParsersTest.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/tests/TextValuesTest.cpp
  LIBS kelmora)

qeb_add_fuzzer(recordsets_parser_fuzz SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/tests/ParserFuzz.cpp LIBS kelmora)

