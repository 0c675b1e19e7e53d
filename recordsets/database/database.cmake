# Driver binding, database proxies, memory tables and stopwatch counters.
# The driver's procedure types come from its contract header, dbdriver/DriverProcs.h; the driver
# itself is never linked, only loaded by file name.
list(APPEND kelmora_sources
  ${CMAKE_CURRENT_LIST_DIR}/DbLog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DriverProcTable.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DllMan.cpp
  ${CMAKE_CURRENT_LIST_DIR}/XDb.cpp
  ${CMAKE_CURRENT_LIST_DIR}/XRset.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MemTable.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Logon.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Monitor.cpp
)

if(BUILD_TESTING OR NOT DEFINED BUILD_TESTING)
  qeb_add_tests(recordsets_database_tests LABEL recordsets
    SOURCES
      ${CMAKE_CURRENT_SOURCE_DIR}/tests/DatabaseTestSupport.cpp
      ${CMAKE_CURRENT_SOURCE_DIR}/tests/DllManTest.cpp
      ${CMAKE_CURRENT_SOURCE_DIR}/tests/XDbTest.cpp
      ${CMAKE_CURRENT_SOURCE_DIR}/tests/MemTableTest.cpp
      ${CMAKE_CURRENT_SOURCE_DIR}/tests/LogonTest.cpp
      ${CMAKE_CURRENT_SOURCE_DIR}/tests/MonitorTest.cpp
    LIBS kelmora sorbix-test-database)
  # The fake drivers find the test program's note function at run time.
  set_target_properties(recordsets_database_tests PROPERTIES ENABLE_EXPORTS ON)
  add_dependencies(recordsets_database_tests sorbix)

  # Stand-in drivers, one source: FakeDrvA.dll and FakeDrvB.dll bind completely, FakeNoIcon.dll
  # lacks GetIcon.
  foreach(fake fakedrva fakedrvb fakenoicon)
    add_library(${fake} MODULE ${CMAKE_CURRENT_SOURCE_DIR}/tests/FakeDriver.cpp)
    set_target_properties(${fake} PROPERTIES PREFIX "lib" CXX_VISIBILITY_PRESET hidden)
    target_link_libraries(${fake} PRIVATE platform-core ${CMAKE_DL_LIBS})
    add_dependencies(recordsets_database_tests ${fake})
  endforeach()
  target_compile_definitions(fakedrva PRIVATE FAKE_VARIANT=1)
  target_compile_definitions(fakedrvb PRIVATE FAKE_VARIANT=2)
  target_compile_definitions(fakenoicon PRIVATE FAKE_VARIANT=3 FAKE_OMIT_GETICON)
endif()
