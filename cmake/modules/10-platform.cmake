# The engine core: objects, components, time, routines, saved data, resources,
# content. No game code, no GPU, no sound card: it builds for both toolchains.
file(GLOB_RECURSE PLATFORM_CORE_SOURCES CONFIGURE_DEPENDS
  ${CMAKE_SOURCE_DIR}/src/platform/core/*.cpp
  ${CMAKE_SOURCE_DIR}/src/platform/prefs/*.cpp
  ${CMAKE_SOURCE_DIR}/src/platform/content/*.cpp
  ${CMAKE_SOURCE_DIR}/src/platform/input/*.cpp
  ${CMAKE_SOURCE_DIR}/src/platform/tween/*.cpp
  ${CMAKE_SOURCE_DIR}/src/platform/anim/*.cpp
  ${CMAKE_SOURCE_DIR}/src/platform/fx/*.cpp
  ${CMAKE_SOURCE_DIR}/src/platform/camera/*.cpp
  ${CMAKE_SOURCE_DIR}/src/platform/ui/*.cpp)
add_library(islefall_platform STATIC ${PLATFORM_CORE_SOURCES})
target_include_directories(islefall_platform PUBLIC ${CMAKE_SOURCE_DIR}/src)
target_link_libraries(islefall_platform PUBLIC islefall_thirdparty islefall_flags)

if(ISLEFALL_TESTS)
  file(GLOB PLATFORM_TEST_SOURCES CONFIGURE_DEPENDS
    ${CMAKE_SOURCE_DIR}/tests/platform/*.cpp
    ${CMAKE_SOURCE_DIR}/tests/platform/prefs/*.cpp
    ${CMAKE_SOURCE_DIR}/tests/platform/input/*.cpp
    ${CMAKE_SOURCE_DIR}/tests/platform/ui/*.cpp
    ${CMAKE_SOURCE_DIR}/tests/platform/anim/*.cpp
    ${CMAKE_SOURCE_DIR}/tests/platform/fx/*.cpp
    ${CMAKE_SOURCE_DIR}/tests/platform/camera/*.cpp
    ${CMAKE_SOURCE_DIR}/tests/platform/tween/*.cpp)
  islefall_add_test(platform_tests SOURCES ${PLATFORM_TEST_SOURCES} LIBS islefall_platform COST 10
                    WEB_INTO game_tests)
endif()

islefall_add_bench(core_bench SOURCES ${CMAKE_SOURCE_DIR}/bench/core_bench.cpp LIBS islefall_platform)
