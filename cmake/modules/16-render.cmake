# The OpenGL ES 3.0 renderer and the window. Natively the window is GLFW's
# and GL comes from the system's GLES; on the web the window is the page's
# canvas with a WebGL2 context, and the same GL code runs there. The
# renderer is fed plain frame descriptions and knows nothing of the scene.
file(GLOB RENDER_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/platform/render/*.cpp)
list(APPEND RENDER_SOURCES ${CMAKE_SOURCE_DIR}/src/platform/window/Window.cpp)

if(EMSCRIPTEN)
  add_library(islefall_render STATIC ${RENDER_SOURCES} ${CMAKE_SOURCE_DIR}/src/platform/window/BrowserWindow.cpp)
  target_include_directories(islefall_render PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(islefall_render PUBLIC islefall_platform islefall_thirdparty islefall_flags)
  # WebGL2 only: it is what GLES 3.0 maps onto.
  target_link_options(islefall_render INTERFACE -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2)
  return()
endif()

find_package(glfw3 3.3 REQUIRED)
pkg_check_modules(GLES REQUIRED IMPORTED_TARGET glesv2)

add_library(islefall_render STATIC ${RENDER_SOURCES} ${CMAKE_SOURCE_DIR}/src/platform/window/GlfwWindow.cpp)
target_include_directories(islefall_render PUBLIC ${CMAKE_SOURCE_DIR}/src)
# GL and GLFW stay private: the public headers expose neither.
target_link_libraries(islefall_render
  PUBLIC islefall_platform islefall_thirdparty islefall_flags
  PRIVATE glfw PkgConfig::GLES)

add_executable(render_demo ${CMAKE_SOURCE_DIR}/tools/render_demo.cpp)
target_link_libraries(render_demo PRIVATE islefall_render islefall_flags)

if(ISLEFALL_TESTS)
  file(GLOB RENDER_TEST_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/platform/render/*.cpp)
  islefall_add_test(render_tests SOURCES ${RENDER_TEST_SOURCES} LIBS islefall_render COST 10)
  # They draw through Mesa under Xvfb, as the window tests do: on a busy
  # machine llvmpipe's threads now and then leave an allocation behind at
  # exit, which LeakSanitizer reports. The suppressions name only Mesa's
  # libraries, so a leak of ours is still reported.
  if(TARGET render_tests AND NOT EMSCRIPTEN)
    set_tests_properties(render_tests PROPERTIES
      ENVIRONMENT "LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/lsan.supp")
  endif()
endif()

islefall_add_bench(render_bench SOURCES ${CMAKE_SOURCE_DIR}/bench/render_bench.cpp
                   LIBS islefall_render)
