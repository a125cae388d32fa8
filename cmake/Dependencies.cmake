# Third-party libraries, all from Debian packages (header-only ones are shared
# with the web build through include/ folders that hold nothing else).
# scripts/setup installs every package named here.
find_package(PkgConfig REQUIRED)

# A compiler cache makes a fresh build folder (a new clone, a CI run on a
# machine that has built before) cost little; builds are the same without it.
# Paths under the source tree are hashed as relative ones and the working
# folder is left out, so that two clones in different folders share entries.
# For the web it wraps the clang that em++ runs, so that a new clang is seen.
find_program(ISLEFALL_CCACHE ccache)
if(ISLEFALL_CCACHE AND NOT CMAKE_CXX_COMPILER_LAUNCHER)
  set(ccache_env CCACHE_BASEDIR=${CMAKE_SOURCE_DIR} CCACHE_NOHASHDIR=1)
  if(EMSCRIPTEN)
    set(ccache_launcher ${CMAKE_COMMAND} -E env ${ccache_env} EM_COMPILER_WRAPPER=${ISLEFALL_CCACHE})
  else()
    set(ccache_launcher ${CMAKE_COMMAND} -E env ${ccache_env} ${ISLEFALL_CCACHE})
  endif()
  set(CMAKE_C_COMPILER_LAUNCHER ${ccache_launcher})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${ccache_launcher})
endif()
if(EMSCRIPTEN)
  # The web toolchain has its own sysroot: expose only the header-only
  # libraries' own folders, never /usr/include as a whole.
  set(ISLEFALL_WEB_INCLUDE ${CMAKE_BINARY_DIR}/web-include)
  file(MAKE_DIRECTORY ${ISLEFALL_WEB_INCLUDE})
  foreach(lib nlohmann glm stb)
    if(NOT EXISTS ${ISLEFALL_WEB_INCLUDE}/${lib})
      file(CREATE_LINK /usr/include/${lib} ${ISLEFALL_WEB_INCLUDE}/${lib} SYMBOLIC)
    endif()
  endforeach()
  add_library(islefall_thirdparty INTERFACE)
  target_include_directories(islefall_thirdparty SYSTEM INTERFACE ${ISLEFALL_WEB_INCLUDE} ${ISLEFALL_WEB_INCLUDE}/stb)
  target_compile_definitions(islefall_thirdparty INTERFACE GLM_FORCE_SILENT_WARNINGS)

  # Optimised links run emscripten's JS minifier, which needs Debian's acorn
  # from /usr/share/nodejs. Setting it on the link command itself keeps a
  # plain `cmake --build` working, whatever the caller's environment.
  set(CMAKE_C_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)
  set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)

  if(ISLEFALL_TESTS)
    # There is no prebuilt GoogleTest for wasm: compile it (with GoogleMock;
    # main() is tests/TestMain.cpp) from the sources that libgtest-dev ships. Its own code is
    # built without our -Werror, and its headers are system headers to us.
    set(GTEST_SRC /usr/src/googletest)
    if(NOT EXISTS ${GTEST_SRC}/googletest/src/gtest-all.cc)
      message(FATAL_ERROR "GoogleTest sources missing in ${GTEST_SRC}: run scripts/setup (package libgtest-dev)")
    endif()
    add_library(islefall_gtest STATIC
      ${GTEST_SRC}/googletest/src/gtest-all.cc
      ${GTEST_SRC}/googlemock/src/gmock-all.cc)
    target_include_directories(islefall_gtest PRIVATE ${GTEST_SRC}/googletest ${GTEST_SRC}/googlemock)
    target_include_directories(islefall_gtest SYSTEM PUBLIC
      ${GTEST_SRC}/googletest/include ${GTEST_SRC}/googlemock/include)
    # Exceptions must be on in every object that throws or catches, or a
    # thrown exception aborts the wasm program.
    target_compile_options(islefall_gtest PRIVATE -fwasm-exceptions)
    # Plain wasm objects, not link-time bitcode: only test binaries link it,
    # and each of them would otherwise optimise and compile it anew.
    target_compile_options(islefall_gtest PRIVATE -fno-lto)
    target_link_options(islefall_gtest INTERFACE -fwasm-exceptions)
    # The page's whole-program view of vtables (cmake/Warnings.cmake) does
    # not hold in a test binary: the tests' objects are plain wasm too, so a
    # link would neither see their virtual calls (and drop what they call)
    # nor their subclasses (and call the library's class in place of a
    # test's). Off for every object and link of a test binary.
    set(no_whole_program -fno-whole-program-vtables -fno-virtual-function-elimination)
    target_compile_options(islefall_gtest PRIVATE ${no_whole_program})
    target_compile_options(islefall_gtest INTERFACE ${no_whole_program})
    target_link_options(islefall_gtest INTERFACE -Wl,-mllvm,-enable-vfe=0
                        -Wl,-mllvm,-wholeprogramdevirt-skip=*)
  endif()
else()
  find_package(nlohmann_json 3 REQUIRED)
  find_package(glm REQUIRED)
  add_library(islefall_thirdparty INTERFACE)
  target_link_libraries(islefall_thirdparty INTERFACE nlohmann_json::nlohmann_json glm::glm)
  target_include_directories(islefall_thirdparty SYSTEM INTERFACE /usr/include/stb)
  if(ISLEFALL_TESTS)
    find_package(GTest REQUIRED)
  endif()
  if(ISLEFALL_BENCH)
    find_package(benchmark QUIET)
  endif()
endif()
