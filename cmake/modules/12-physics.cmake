# The physics backend over Bullet (single precision): Debian's libbullet-dev
# natively, Bullet's core compiled from Debian's source package for the web
# (cmake/BulletWeb.cmake). Either way Bullet is a private dependency: no
# header of ours exposes it.
if(NOT EMSCRIPTEN)
  # Debian's Bullet CMake config is broken, so Bullet comes through pkg-config;
  # imported targets keep its headers SYSTEM, out of our -Werror.
  pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)
  set(ISLEFALL_PHYSICS_BULLET PkgConfig::BULLET)
else()
  include(${CMAKE_SOURCE_DIR}/cmake/BulletWeb.cmake)
  set(ISLEFALL_PHYSICS_BULLET islefall_bullet)
endif()

file(GLOB_RECURSE PLATFORM_PHYSICS_SOURCES CONFIGURE_DEPENDS
  ${CMAKE_SOURCE_DIR}/src/platform/physics/*.cpp)
add_library(islefall_physics STATIC ${PLATFORM_PHYSICS_SOURCES})
target_include_directories(islefall_physics PUBLIC ${CMAKE_SOURCE_DIR}/src)
target_link_libraries(islefall_physics
  PUBLIC islefall_platform islefall_thirdparty islefall_flags
  PRIVATE ${ISLEFALL_PHYSICS_BULLET})

if(ISLEFALL_TESTS)
  file(GLOB PHYSICS_TEST_SOURCES CONFIGURE_DEPENDS
    ${CMAKE_SOURCE_DIR}/tests/platform/physics/*.cpp)
  islefall_add_test(physics_tests SOURCES ${PHYSICS_TEST_SOURCES} LIBS islefall_physics
                    WEB_INTO game_tests)
endif()

# Native only: benchmarks never build for the web.
islefall_add_bench(physics_bench SOURCES ${CMAKE_SOURCE_DIR}/bench/physics_bench.cpp
                   LIBS islefall_physics)
