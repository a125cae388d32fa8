# The physics backend over Debian's Bullet (single precision). Native only for
# now: the web build gets its own Bullet compiled from source later.
# Debian's Bullet CMake config is broken, so Bullet comes through pkg-config;
# imported targets keep its headers SYSTEM, out of our -Werror.
if(NOT EMSCRIPTEN)
  pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)

  file(GLOB_RECURSE PLATFORM_PHYSICS_SOURCES CONFIGURE_DEPENDS
    ${CMAKE_SOURCE_DIR}/src/platform/physics/*.cpp)
  add_library(islefall_physics STATIC ${PLATFORM_PHYSICS_SOURCES})
  target_include_directories(islefall_physics PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(islefall_physics
    PUBLIC islefall_platform islefall_thirdparty islefall_flags
    PRIVATE PkgConfig::BULLET)

  if(ISLEFALL_TESTS)
    file(GLOB PHYSICS_TEST_SOURCES CONFIGURE_DEPENDS
      ${CMAKE_SOURCE_DIR}/tests/platform/physics/*.cpp)
    islefall_add_test(physics_tests SOURCES ${PHYSICS_TEST_SOURCES} LIBS islefall_physics)
  endif()

  islefall_add_bench(physics_bench SOURCES ${CMAKE_SOURCE_DIR}/bench/physics_bench.cpp
                     LIBS islefall_physics)
endif()
