# Shared helpers for the project's targets: warnings, test executables, fuzzers, benchmarks.
include_guard(GLOBAL)

function(qeb_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wno-unused-parameter)
endfunction()

# qeb_add_tests(NAME LABEL SOURCES... LIBS ...)
# One GoogleTest executable per call; its cases are discovered at test time and carry LABEL.
function(qeb_add_tests name)
  cmake_parse_arguments(T "" "LABEL" "SOURCES;LIBS" ${ARGN})
  if(NOT T_LABEL)
    message(FATAL_ERROR "qeb_add_tests(${name}) needs a LABEL")
  endif()
  add_executable(${name} ${T_SOURCES} ${CMAKE_SOURCE_DIR}/cmake/QebTestMain.cpp)
  qeb_warnings(${name})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock)
  # Each test process makes its own data root below this folder (QebTestMain.cpp), so no test
  # reads another's settings or the user's own root. It is compiled in rather than passed in the
  # environment: the test discovery keeps only the first variable of an environment list.
  target_compile_definitions(${name} PRIVATE QEB_TEST_ROOT_BASE="${CMAKE_BINARY_DIR}/test-roots")
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES LABELS ${T_LABEL} ENVIRONMENT QT_QPA_PLATFORM=offscreen TIMEOUT 300)
endfunction()

# qeb_add_fuzzer(NAME SOURCES... LIBS ... [SEEDS dir]): built only with -DQEB_FUZZ=ON (clang,
# libFuzzer). Registered as a test with label "fuzz" that runs for QEB_FUZZ_SECONDS; SEEDS is
# read as a second corpus (new inputs go to the first). LABEL replaces "fuzz" (the targets that
# need Qt run from their own build); those run offscreen.
function(qeb_add_fuzzer name)
  cmake_parse_arguments(F "" "SEEDS;LABEL" "SOURCES;LIBS" ${ARGN})
  if(NOT QEB_FUZZ)
    return()
  endif()
  add_executable(${name} ${F_SOURCES})
  target_link_libraries(${name} PRIVATE ${F_LIBS})
  target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  set(corpus ${CMAKE_BINARY_DIR}/fuzz-corpus/${name})
  file(MAKE_DIRECTORY ${corpus})
  add_test(NAME ${name}
    COMMAND ${name} -max_total_time=${QEB_FUZZ_SECONDS} -rss_limit_mb=2048 -print_final_stats=1 ${corpus} ${F_SEEDS})
  if(NOT F_LABEL)
    set(F_LABEL fuzz)
  endif()
  set_tests_properties(${name} PROPERTIES LABELS ${F_LABEL} TIMEOUT 600
    ENVIRONMENT QT_QPA_PLATFORM=offscreen)
endfunction()

# qeb_add_benchmark(NAME SOURCES... LIBS ...): bench/<label>_bench programs, never run as tests.
function(qeb_add_benchmark name)
  cmake_parse_arguments(B "" "" "SOURCES;LIBS" ${ARGN})
  if(NOT TARGET benchmark::benchmark)
    return()
  endif()
  add_executable(${name} ${B_SOURCES})
  qeb_warnings(${name})
  target_link_libraries(${name} PRIVATE ${B_LIBS} benchmark::benchmark benchmark::benchmark_main)
endfunction()
