# The game: the nine subsystems, built on the engine core (islefall_platform)
# and nothing else. It builds for both toolchains.
set(ISLEFALL_GAME_DIRS foundation flow characters bots gathering combat wildlife ui services)

set(game_globs)
foreach(dir ${ISLEFALL_GAME_DIRS})
  list(APPEND game_globs ${CMAKE_SOURCE_DIR}/src/${dir}/*.cpp)
endforeach()
file(GLOB_RECURSE GAME_SOURCES CONFIGURE_DEPENDS ${game_globs})

# Until the first game source exists the library has nothing to compile; an
# INTERFACE library keeps every `target_link_libraries(... islefall_game)`
# valid meanwhile (the glob above re-runs configure when a source appears).
if(GAME_SOURCES)
  add_library(islefall_game STATIC ${GAME_SOURCES})
  target_include_directories(islefall_game PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(islefall_game PUBLIC islefall_platform)
  # Physics components and queries, where this toolchain has them.
  if(TARGET islefall_bodies)
    target_link_libraries(islefall_game PUBLIC islefall_bodies)
  endif()
  add_dependencies(islefall_tests islefall_game)
else()
  add_library(islefall_game INTERFACE)
  target_include_directories(islefall_game INTERFACE ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(islefall_game INTERFACE islefall_platform)
endif()

if(ISLEFALL_TESTS)
  set(game_test_globs)
  foreach(dir ${ISLEFALL_GAME_DIRS} e2e)
    list(APPEND game_test_globs ${CMAKE_SOURCE_DIR}/tests/${dir}/*.cpp)
  endforeach()
  file(GLOB_RECURSE GAME_TEST_SOURCES CONFIGURE_DEPENDS ${game_test_globs})
  set(game_test_libs islefall_game)
  # Game tests that step a world need the physics backend.
  if(TARGET islefall_physics)
    list(APPEND game_test_libs islefall_physics)
  endif()
  # The longest binary by far (minutes under the sanitizers): four shards.
  islefall_add_test(game_tests SOURCES ${GAME_TEST_SOURCES} LIBS ${game_test_libs} SHARDS 4 COST 60)
  if(TARGET game_tests AND TARGET islefall_physics)
    target_compile_definitions(game_tests PRIVATE ISLEFALL_HAS_PHYSICS=1)
  endif()
endif()

if(TARGET islefall_bodies AND TARGET islefall_game)
  islefall_add_bench(map_bench SOURCES ${CMAKE_SOURCE_DIR}/bench/map_bench.cpp LIBS islefall_game)
  islefall_add_bench(gather_bench SOURCES ${CMAKE_SOURCE_DIR}/bench/gather_bench.cpp LIBS islefall_game)
  islefall_add_bench(combat_bench SOURCES ${CMAKE_SOURCE_DIR}/bench/combat_bench.cpp LIBS islefall_game)
  islefall_add_bench(wildlife_bench SOURCES ${CMAKE_SOURCE_DIR}/bench/wildlife_bench.cpp LIBS islefall_game)
endif()

# The committed content must be what its generators write: a hand edit of a
# map or a template, or a generator changed without regenerating, fails here.
if(ISLEFALL_TESTS AND NOT EMSCRIPTEN)
  find_package(Python3 COMPONENTS Interpreter QUIET)
  if(Python3_Interpreter_FOUND)
    foreach(generator gen_maps gen_characters gen_gathering gen_combat)
      add_test(NAME content_${generator}_check
               COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/scripts/${generator}.py --check
               WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})
    endforeach()
  endif()
endif()
