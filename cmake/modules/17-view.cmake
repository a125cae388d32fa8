# The scene on screen. Two halves:
# - the render components (MeshRenderer, BlockRenderer, BlobShadow, their
#   registry and materials: src/platform/view/*.cpp) are plain engine code that
#   content loads on every toolchain, headless too, so they join the engine
#   core like the camera, animation and particle components;
# - the bridge that turns a world into the renderer's frames
#   (src/platform/view/bridge/) needs the GL renderer: islefall_view.
file(GLOB VIEW_COMPONENT_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/platform/view/*.cpp)
target_sources(islefall_platform PRIVATE ${VIEW_COMPONENT_SOURCES})

if(TARGET islefall_render)
  file(GLOB VIEW_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/platform/view/bridge/*.cpp)
  add_library(islefall_view STATIC ${VIEW_SOURCES})
  target_include_directories(islefall_view PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(islefall_view PUBLIC islefall_render islefall_platform islefall_flags)

  # Window tests: the real game rendered off-screen under Xvfb (they skip
  # without a display). Closing GLFW leaves a few KB inside Mesa that
  # LeakSanitizer would report; the suppressions name only Mesa's libraries.
  if(ISLEFALL_TESTS AND NOT EMSCRIPTEN)
    file(GLOB VIEW_TEST_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/app/*.cpp)
    set(view_test_libs islefall_view islefall_game)
    if(TARGET islefall_physics)
      list(APPEND view_test_libs islefall_physics)
    endif()
    islefall_add_test(window_tests SOURCES ${VIEW_TEST_SOURCES} LIBS ${view_test_libs} COST 40)
    if(TARGET window_tests)
      set_tests_properties(window_tests PROPERTIES
        TIMEOUT 300
        ENVIRONMENT "LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/lsan.supp;ALSOFT_DRIVERS=null")
    endif()
  endif()
endif()

# The program draws through the bridge when this build has it; its target is
# made later (30-app.cmake), so the link is added once every module has run.
function(islefall_link_view_into_app)
  if(TARGET islefall AND TARGET islefall_view)
    target_link_libraries(islefall PRIVATE islefall_view)
    target_compile_definitions(islefall PRIVATE ISLEFALL_HAS_VIEW=1)
  endif()
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL islefall_link_view_into_app)

if(NOT EMSCRIPTEN AND TARGET islefall_view)
  set(frame_bench_libs islefall_view islefall_game)
  if(TARGET islefall_physics)
    list(APPEND frame_bench_libs islefall_physics)
  endif()
  islefall_add_bench(frame_bench SOURCES ${CMAKE_SOURCE_DIR}/bench/frame_bench.cpp LIBS ${frame_bench_libs})
endif()
