# rux_add_test_binary(NAME SOURCES a.cpp b.cpp LIBS lib1 lib2)
# One GoogleTest binary per library folder; every test case becomes a ctest test.
include(GoogleTest)
function(rux_add_test_binary name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE rux_test_main ${ARG_LIBS} GTest::gtest GTest::gmock)
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60  # listing a sanitizer build's tests on a busy machine takes more than the 5 s default
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;${RUX_TEST_ENV}"
    WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR})
endfunction()

# rux_add_fuzz_target(NAME SOURCE fuzz_x.cpp LIBS lib CORPUS dir)
# Every target builds as a corpus replayer (run by ctest); with RUX_FUZZ=ON and clang also as a libFuzzer binary.
function(rux_add_fuzz_target name)
  cmake_parse_arguments(ARG "" "SOURCE;CORPUS" "LIBS" ${ARGN})
  add_executable(${name}_replay ${ARG_SOURCE} ${PROJECT_SOURCE_DIR}/fuzz/replay_main.cpp)
  target_link_libraries(${name}_replay PRIVATE ${ARG_LIBS})
  if(RUX_TESTS)
    add_test(NAME fuzz_replay_${name} COMMAND ${name}_replay ${ARG_CORPUS})
  endif()
  if(RUX_FUZZ)
    add_executable(${name} ${ARG_SOURCE})
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
    target_link_libraries(${name} PRIVATE ${ARG_LIBS})
  endif()
endfunction()

# rux_add_benchmark(NAME SOURCES a.cpp LIBS lib)
function(rux_add_benchmark name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} benchmark::benchmark_main)
endfunction()
