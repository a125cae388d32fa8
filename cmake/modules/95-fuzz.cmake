# Fuzz targets (tests/fuzz/*.cpp, one program each): libFuzzer over every
# decoder that reads what a user, a damaged disk or a bad download can hand
# the game. They build only in their own folder (preset fuzz, clang), so the
# other builds never see libFuzzer; ./test and scripts/fuzz run them.
if(NOT ISLEFALL_FUZZ OR EMSCRIPTEN)
  return()
endif()
if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  message(FATAL_ERROR "ISLEFALL_FUZZ needs clang (cmake --preset fuzz)")
endif()

add_custom_target(fuzz_targets)

# fuzz_add(name SOURCE LIBS...): the program fuzz_<name>. Targets reach
# assets/ by this absolute path, whatever folder they run from.
function(fuzz_add name source)
  add_executable(fuzz_${name} ${CMAKE_SOURCE_DIR}/tests/fuzz/${source})
  target_link_libraries(fuzz_${name} PRIVATE ${ARGN} islefall_flags)
  target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
  target_compile_definitions(fuzz_${name} PRIVATE ISLEFALL_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  add_dependencies(fuzz_targets fuzz_${name})
endfunction()

fuzz_add(prefs prefs_fuzz.cpp islefall_platform)
fuzz_add(png png_fuzz.cpp islefall_platform)
fuzz_add(wav wav_fuzz.cpp islefall_platform)
# Maps are templates whose block layers a game generator expands, and whose
# components are the game's: the loader is fuzzed with all of them known.
if(TARGET islefall_game AND TARGET islefall_physics)
  fuzz_add(template template_fuzz.cpp islefall_game islefall_physics)
endif()
