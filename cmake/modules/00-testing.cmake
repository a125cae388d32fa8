# islefall_add_test(name SOURCES ... LIBS ...): one GoogleTest binary per module,
# registered with CTest. Tests run from the source tree's root so that they can
# reach assets/ and tests/fixtures/.
include(CTest)
function(islefall_add_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  if(NOT T_SOURCES)
    return()
  endif()
  add_executable(${name} ${T_SOURCES})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  if(EMSCRIPTEN)
    target_link_libraries(${name} PRIVATE ${T_LIBS} islefall_gtest islefall_flags)
    target_link_options(${name} PRIVATE -sNODERAWFS=1 -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1)
    add_test(NAME ${name} COMMAND node --no-experimental-fetch $<TARGET_FILE:${name}>
             WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})
  else()
    target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main islefall_flags)
    add_test(NAME ${name} COMMAND ${name} WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})
  endif()
endfunction()

# islefall_add_bench(name SOURCES ... LIBS ...): one Google Benchmark program,
# native builds only. Benchmarks are run by hand or by scripts/bench, never by
# the test suite: their figures go into notes, not into assertions.
function(islefall_add_bench name)
  cmake_parse_arguments(B "" "" "SOURCES;LIBS" ${ARGN})
  if(EMSCRIPTEN OR NOT ISLEFALL_BENCH OR NOT TARGET benchmark::benchmark)
    return()
  endif()
  add_executable(${name} ${B_SOURCES})
  target_link_libraries(${name} PRIVATE ${B_LIBS} benchmark::benchmark islefall_flags)
endfunction()
