# The game program `islefall`: command line, window or headless run, and the
# wiring of whichever backends this build has. The web build makes the same
# game as a page instead (cmake/WebApp.cmake).
if(EMSCRIPTEN)
  include(${CMAKE_SOURCE_DIR}/cmake/WebApp.cmake)
  return()
endif()

# Glob before deciding anything, so that the first src/app/main.cpp re-runs
# configure in an existing build folder.
file(GLOB APP_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/app/*.cpp)
list(FILTER APP_SOURCES EXCLUDE REGEX "/Browser[A-Za-z]*\\.cpp$")
if(NOT EXISTS ${CMAKE_SOURCE_DIR}/src/app/main.cpp)
  message(STATUS "islefall: src/app/main.cpp not there yet, the program is not built")
  return()
endif()

# The program's parts that its tests and the round bench use too (the game's
# set-up, autoplay, recording and replay, the command line): compiled once,
# into a library, instead of once for each program that needs them.
set(APP_SHARED_NAMES AutoPlay CommandLine GameSetup RecordedInput Recording Replay RoundTrace Staging)
set(APP_SHARED_SOURCES)
foreach(name ${APP_SHARED_NAMES})
  list(APPEND APP_SHARED_SOURCES ${CMAKE_SOURCE_DIR}/src/app/${name}.cpp)
endforeach()
list(REMOVE_ITEM APP_SOURCES ${APP_SHARED_SOURCES})
add_library(islefall_app STATIC ${APP_SHARED_SOURCES})
target_link_libraries(islefall_app PUBLIC islefall_game islefall_platform islefall_flags)

# --simulate (src/app/sim/): native only, as it forks a process per round.
# A static library, so that its tests link the summaries and the process
# pool without the program around them.
file(GLOB SIM_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/app/sim/*.cpp)
add_library(islefall_sim STATIC ${SIM_SOURCES})
target_link_libraries(islefall_sim PUBLIC islefall_app islefall_game islefall_platform islefall_flags)

add_executable(islefall ${APP_SOURCES})
target_link_libraries(islefall PRIVATE islefall_sim islefall_app islefall_game islefall_platform islefall_flags)
# Each backend is optional at build time (another toolchain, a missing
# package): the definitions let main.cpp pick a null backend in its place.
foreach(backend physics audio render)
  if(TARGET islefall_${backend})
    string(TOUPPER ${backend} upper)
    target_link_libraries(islefall PRIVATE islefall_${backend})
    target_compile_definitions(islefall PRIVATE ISLEFALL_HAS_${upper}=1)
  endif()
endforeach()

# The whole program, end to end, without window or sound card: start-up,
# menus driven by the autoplayer, a round reaching play. Under the sanitizer
# build this is also the broadest memory check the suite has.
if(ISLEFALL_TESTS)
  add_test(NAME app_headless_autoplay
           COMMAND bash ${CMAKE_SOURCE_DIR}/scripts/check-headless-run $<TARGET_FILE:islefall>
                   --headless --autoplay --seconds 5
           WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})
  set_tests_properties(app_headless_autoplay PROPERTIES TIMEOUT 300)
  add_test(NAME app_no_content
           COMMAND bash ${CMAKE_SOURCE_DIR}/tests/app/check-no-content $<TARGET_FILE:islefall>)
  add_test(NAME play_help
           COMMAND bash ${CMAKE_SOURCE_DIR}/tests/app/check-play-help $<TARGET_FILE:islefall>
           WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})
  add_test(NAME app_quiet_stderr
           COMMAND bash ${CMAKE_SOURCE_DIR}/tests/app/check-quiet-run $<TARGET_FILE:islefall>
           WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})
  # A check of what stderr carries, not of leaks: closing the window leaves a
  # few KB inside Mesa's unloaded drivers that LeakSanitizer cannot attribute
  # (window_tests and the headless runs cover our own memory).
  set_tests_properties(app_quiet_stderr PROPERTIES TIMEOUT 120 SKIP_RETURN_CODE 77
                       ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0")

  # SIGTERM while the saved data is half a million keys: the game ends after
  # the frame or the save under way, and the file is whole.
  add_test(NAME app_stop_during_save
           COMMAND bash ${CMAKE_SOURCE_DIR}/tests/app/check-stop-during-save $<TARGET_FILE:islefall>
           WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})
  set_tests_properties(app_stop_during_save PROPERTIES TIMEOUT 120 COST 20)

  # The simulation's summaries, table and report from hand-written event
  # lines, its process pool with stand-in tasks, and its command line.
  file(GLOB SIM_TEST_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/app/sim/*.cpp)
  islefall_add_test(sim_tests SOURCES ${SIM_TEST_SOURCES} LIBS islefall_sim)
  # Recording and replaying runs: the file's reader and writer, and the
  # replay of runs made in-process with scripted input.
  file(GLOB REPLAY_TEST_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/app/replay/*.cpp)
  set(replay_test_libs islefall_app)
  if(TARGET islefall_physics)
    list(APPEND replay_test_libs islefall_physics)
  endif()
  islefall_add_test(replay_tests SOURCES ${REPLAY_TEST_SOURCES} LIBS ${replay_test_libs} COST 15)
  # The program end to end: a headless round recorded and replayed, the
  # committed recordings of real play, and the files it must refuse.
  add_test(NAME app_record_replay
           COMMAND bash ${CMAKE_SOURCE_DIR}/tests/app/replay/check-record-replay $<TARGET_FILE:islefall>
           WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})
  set_tests_properties(app_record_replay PROPERTIES TIMEOUT 300 COST 30)
  # Two short rounds of the real game through `islefall --simulate`.
  add_test(NAME app_simulate_rounds
           COMMAND bash ${CMAKE_SOURCE_DIR}/tests/app/sim/check-simulate-run $<TARGET_FILE:islefall>
           WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})
  set_tests_properties(app_simulate_rounds PROPERTIES TIMEOUT 300)
endif()

# A headless round against raw Bullet (bench/round_bench.cpp): the game's
# set-up from src/app, Bullet linked directly for the yardstick.
if(TARGET islefall_physics AND TARGET islefall_view)
  islefall_add_bench(round_bench
    SOURCES ${CMAKE_SOURCE_DIR}/bench/round_bench.cpp
    LIBS islefall_app islefall_view islefall_physics ${ISLEFALL_PHYSICS_BULLET})
endif()
