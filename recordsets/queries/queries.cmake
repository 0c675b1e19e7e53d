# Filters, condition operations, query views, formula columns and grouped sets.
list(APPEND kelmora_sources
  ${CMAKE_CURRENT_LIST_DIR}/RecordEval.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FilBit.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Filter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FillCandidates.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ARset.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FormulaColumn.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GR_Func.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GRset.cpp
)
qeb_add_tests(recordsets_queries_tests LABEL recordsets
  SOURCES
    ${CMAKE_CURRENT_SOURCE_DIR}/tests/FilterTest.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/tests/FillCandidatesTest.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/tests/ARsetTest.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/tests/FormulaColumnTest.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/tests/GRsetTest.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/tests/QueriesPropertyTest.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/tests/RowSlotsTest.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/tests/RowTreeTest.cpp
  LIBS kelmora)
