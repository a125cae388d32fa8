# The scene's physics components (rigid bodies, colliders, queries, contact
# callbacks) over the physics backend.
if(NOT TARGET islefall_physics)
  return()
endif()
file(GLOB BODIES_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/platform/bodies/*.cpp)
add_library(islefall_bodies STATIC ${BODIES_SOURCES})
target_link_libraries(islefall_bodies PUBLIC islefall_physics islefall_platform)

if(ISLEFALL_TESTS)
  file(GLOB BODIES_TEST_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/platform/bodies/*.cpp)
  islefall_add_test(bodies_tests SOURCES ${BODIES_TEST_SOURCES} LIBS islefall_bodies WEB_INTO game_tests)
endif()
