# The engine's browser backends: saved data in IndexedDB, haptics through the
# vibration call. Web builds only; the window and audio backends for the
# browser live with their desktop counterparts (16-render, 14-audio).
if(NOT EMSCRIPTEN)
  return()
endif()

file(GLOB WEB_PLATFORM_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/platform/web/*.cpp)
add_library(islefall_web_platform STATIC ${WEB_PLATFORM_SOURCES})
target_link_libraries(islefall_web_platform PUBLIC islefall_platform PRIVATE islefall_flags)
target_link_options(islefall_web_platform INTERFACE -lidbfs.js)
