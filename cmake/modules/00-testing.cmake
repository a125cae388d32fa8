# islefall_add_test(name SOURCES ... LIBS ...): one GoogleTest binary per module,
# registered with CTest. Tests run from the source tree's root so that they can
# reach assets/ and tests/fixtures/ (tests/TestMain.cpp moves there itself, so
# a binary run by hand from any folder works too). A binary in which a test
# skipped itself (no display, say) and none failed is reported as skipped.
include(CTest)

# Every test binary, so that a build can ask for "all the tests" by one name
# (the web build does: its app and native-only backends are not built there).
add_custom_target(islefall_tests)

if(EMSCRIPTEN)
  # The toolchain file looks node up for its own emulator; reuse that one.
  if(NOT NODE_JS_EXECUTABLE)
    find_program(NODE_JS_EXECUTABLE NAMES node nodejs REQUIRED)
  endif()
  # A wasm program sees emscripten's made-up environment (HOME=/home/web_user,
  # no TMPDIR), not node's. Test binaries get node's own, so that getenv()
  # and temp_directory_path() agree with the native run of the same test.
  set(ISLEFALL_TEST_PRE_JS ${CMAKE_BINARY_DIR}/test-environment.js)
  file(CONFIGURE OUTPUT ${ISLEFALL_TEST_PRE_JS} CONTENT [[
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  if (typeof ENV === 'object' && typeof process === 'object') Object.assign(ENV, process.env);
});
]])
endif()

# Only the main file knows the source root's path, so that the other objects
# stay the same in every clone (ccache shares them between clones).
set_source_files_properties(${CMAKE_SOURCE_DIR}/tests/TestMain.cpp PROPERTIES
  COMPILE_DEFINITIONS "ISLEFALL_SOURCE_DIR=\"${CMAKE_SOURCE_DIR}\"")

# SHARDS N splits a long binary into N ctest entries (name_1of4, ...), each
# running every Nth test (GoogleTest's sharding), so that they run side by side.
# COST S (about the seconds it takes under the sanitizers, per shard) makes
# ctest start it before the quick ones, so that a long test never runs alone
# at the end while the other cores idle. ctest keeps its own measured costs in
# the build folder after a run; these are for the first run in a new one.
#
# WEB_INTO HOST: in the web build these sources join the binary HOST (added
# later, with LIBS that cover these ones) instead of making their own. Each
# web test binary's link takes tens of seconds, as it compiles the engine's
# link-time bitcode again; natively the binary stays on its own.
function(islefall_add_test name)
  cmake_parse_arguments(T "" "SHARDS;COST;WEB_INTO" "SOURCES;LIBS" ${ARGN})
  if(EMSCRIPTEN AND T_WEB_INTO)
    set_property(GLOBAL APPEND PROPERTY ISLEFALL_TESTS_INTO_${T_WEB_INTO} ${T_SOURCES})
    return()
  endif()
  get_property(joined GLOBAL PROPERTY ISLEFALL_TESTS_INTO_${name})
  list(APPEND T_SOURCES ${joined})
  if(NOT T_SOURCES)
    return()
  endif()
  # tests/TestMain.cpp: the binary moves to the source root by itself, and
  # tells ctest (by the exit status below) when tests skipped themselves.
  add_executable(${name} ${T_SOURCES} ${CMAKE_SOURCE_DIR}/tests/TestMain.cpp)
  add_dependencies(islefall_tests ${name})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  if(EMSCRIPTEN)
    target_link_libraries(${name} PRIVATE ${T_LIBS} islefall_gtest islefall_flags)
    # The tests' own code is plain wasm: link-time bitcode would be optimised
    # again by every link, for the page's size, which tests do not care about.
    target_compile_options(${name} PRIVATE -fno-lto)
    # NODERAWFS: the program sees the host's files (assets/, temp dirs) as
    # they are. EXIT_RUNTIME: main's return value becomes node's exit code.
    # -O1 at the link: the objects are the page's own (-Oz, link-time
    # bitcode), but the whole-program passes and wasm-opt's size squeezing
    # are the page's concern. They took half of every test binary's link
    # (game_tests: 69 s down to 39 s), and the tests ran 5% slower for it.
    target_link_options(${name} PRIVATE -sNODERAWFS=1 -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1
                        --pre-js ${ISLEFALL_TEST_PRE_JS} -O1)
    set_property(TARGET ${name} APPEND PROPERTY LINK_DEPENDS ${ISLEFALL_TEST_PRE_JS})
    # Node 18+ ships a fetch() that makes emscripten's loader try to fetch the
    # .wasm by URL instead of reading the file.
    set(command ${NODE_JS_EXECUTABLE} --no-experimental-fetch $<TARGET_FILE:${name}>)
  else()
    set(gtest_libs GTest::gtest)
    if(TARGET GTest::gmock)
      list(PREPEND gtest_libs GTest::gmock)
    endif()
    target_link_libraries(${name} PRIVATE ${T_LIBS} ${gtest_libs} islefall_flags)
    set(command ${name})
  endif()
  if(NOT T_SHARDS)
    add_test(NAME ${name} COMMAND ${command} --skipped-exit-code=77 WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})
    set_tests_properties(${name} PROPERTIES SKIP_RETURN_CODE 77)
    if(T_COST)
      set_tests_properties(${name} PROPERTIES COST ${T_COST})
    endif()
    return()
  endif()
  math(EXPR last "${T_SHARDS} - 1")
  foreach(index RANGE ${last})
    math(EXPR shown "${index} + 1")
    set(test ${name}_${shown}of${T_SHARDS})
    set(environment "GTEST_TOTAL_SHARDS=${T_SHARDS};GTEST_SHARD_INDEX=${index}")
    if(EMSCRIPTEN)
      # Every wasm program has the same process id (emscripten's getpid() is
      # 42), so shards side by side would name their temporary folders alike
      # and remove each other's: each shard has a temporary folder of its own.
      set(shard_tmp ${CMAKE_BINARY_DIR}/test-tmp/${test})
      file(MAKE_DIRECTORY ${shard_tmp})
      list(APPEND environment "TMPDIR=${shard_tmp}")
    endif()
    add_test(NAME ${test} COMMAND ${command} --skipped-exit-code=77 WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})
    set_tests_properties(${test} PROPERTIES SKIP_RETURN_CODE 77 ENVIRONMENT "${environment}")
    if(T_COST)
      set_tests_properties(${test} PROPERTIES COST ${T_COST})
    endif()
  endforeach()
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
