# Bullet for the web build: Debian ships no wasm Bullet, so its core is
# compiled with em++ from Debian's own source package, the same version as the
# native libbullet-dev. Defines the static library islefall_bullet, whose
# headers (src/ of the source tree) are SYSTEM include dirs of its users.
#
# scripts/fetch-bullet-source puts the source into the build folder's
# _deps/bullet once (apt at configure time, no other download); later
# configures find it there and need no network.
if(NOT EMSCRIPTEN OR TARGET islefall_bullet)
  return()
endif()

set(ISLEFALL_BULLET_WEB_DIR ${CMAKE_BINARY_DIR}/_deps/bullet)
message(STATUS "Bullet for the web: Debian's source package in ${ISLEFALL_BULLET_WEB_DIR}")
execute_process(
  COMMAND ${CMAKE_SOURCE_DIR}/scripts/fetch-bullet-source ${ISLEFALL_BULLET_WEB_DIR}
  RESULT_VARIABLE fetch_result
  OUTPUT_VARIABLE fetch_output
  ERROR_VARIABLE fetch_output)
if(NOT fetch_result EQUAL 0)
  message(FATAL_ERROR "scripts/fetch-bullet-source failed (${fetch_result}):\n${fetch_output}")
endif()
string(STRIP "${fetch_output}" fetch_output)
string(REGEX REPLACE ".*\n" "" fetch_last_line "${fetch_output}")
message(STATUS "${fetch_last_line}")

set(bullet_src ${ISLEFALL_BULLET_WEB_DIR}/source/src)
# Only the core the physics backend uses. Left out: the task scheduler and
# the multi-threaded world, dispatcher and solver (the web build has one
# thread), and the parts nothing of ours links (GImpact, multi-bodies, MLCP
# solvers, vehicles, character controller, world importer). The unity files
# btBullet*All.cpp sit one folder up and are not globbed.
file(GLOB_RECURSE bullet_sources
  ${bullet_src}/LinearMath/*.cpp
  ${bullet_src}/BulletCollision/*.cpp
  ${bullet_src}/BulletDynamics/*.cpp)
list(FILTER bullet_sources EXCLUDE REGEX
  "/(TaskScheduler|Gimpact|Featherstone|MLCPSolvers|Vehicle|Character)/")
list(FILTER bullet_sources EXCLUDE REGEX
  "/(bt[A-Za-z]*Mt|btBatchedConstraints|btCollisionWorldImporter)\\.cpp$")
if(NOT bullet_sources)
  message(FATAL_ERROR "no Bullet sources under ${bullet_src}: "
                      "remove ${ISLEFALL_BULLET_WEB_DIR} and configure again")
endif()

add_library(islefall_bullet STATIC ${bullet_sources})
target_include_directories(islefall_bullet SYSTEM PUBLIC ${bullet_src})
# Single precision, as natively (BT_USE_DOUBLE_PRECISION stays undefined).
# The page's Release build compiles Bullet as the rest of the program: -Oz
# with the size inliner on (cmake/Warnings.cmake). Its -O2 without inlining
# (what emcc's handling of -Oz had left it) made a round's frames 7% dearer
# in the page, and -O2 with inlining costs 33 KB gzipped, which the page
# cannot spend. Other build types get -O2, so that Debug builds still step
# at speed. Third-party code, so its warnings are not ours to fix (and not
# -Werror). No -fwasm-exceptions: Bullet neither throws nor catches, so its
# calls need no unwinding tables.
target_compile_options(islefall_bullet PRIVATE $<$<NOT:$<CONFIG:Release>>:-O2> -w)
