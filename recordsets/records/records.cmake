# Field store, update strings, record sets and registry, watchers.
list(APPEND kelmora_sources
  ${CMAKE_CURRENT_LIST_DIR}/Watcher.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TStore.cpp
  ${CMAKE_CURRENT_LIST_DIR}/UpdateString.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WRecord.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WRset.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FieldIndex.cpp
)
qeb_add_tests(recordsets_records_tests LABEL recordsets
  SOURCES
    ${CMAKE_CURRENT_SOURCE_DIR}/tests/WatcherTest.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/tests/TStoreTest.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/tests/UpdateStringTest.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/tests/WRsetTest.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/tests/WRsetTextsTest.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/tests/KeyIndexTest.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/tests/WRsetInsertOrUpdateTest.cpp
  LIBS kelmora)
qeb_add_fuzzer(recordsets_records_fuzz
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/tests/RecordsFuzz.cpp
  LIBS kelmora)
