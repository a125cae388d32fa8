# The game as a web page, built into ${CMAKE_BINARY_DIR}/www:
#   index.html, islefall.webmanifest, icons  the page (src/app/page/)
#   sw.js                                    its service worker, for playing offline
#   islefall.js, islefall.wasm               the program (src/app, Browser*.cpp)
#   islefall.data                            assets/ (packed: scripts/pack-web-assets)
#                                            and the text font, preloaded
# `./play --web` serves that folder; the browser tests load it.
set(ISLEFALL_WWW ${CMAKE_BINARY_DIR}/www)
file(MAKE_DIRECTORY ${ISLEFALL_WWW})

# The font, cut down to the characters the game's texts use.
set(ISLEFALL_SYSTEM_FONT /usr/share/fonts/truetype/wqy/wqy-microhei.ttc)
set(ISLEFALL_WEB_FONT ${CMAKE_BINARY_DIR}/web-font/text.ttf)
file(GLOB_RECURSE font_text_sources CONFIGURE_DEPENDS
  ${CMAKE_SOURCE_DIR}/src/*.cpp ${CMAKE_SOURCE_DIR}/src/*.h ${CMAKE_SOURCE_DIR}/assets/*.json)
add_custom_command(
  OUTPUT ${ISLEFALL_WEB_FONT}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/web-font
  COMMAND ${CMAKE_SOURCE_DIR}/scripts/subset-font --font ${ISLEFALL_SYSTEM_FONT} --index 0
          --out ${ISLEFALL_WEB_FONT} ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/assets
  DEPENDS ${CMAKE_SOURCE_DIR}/scripts/subset-font ${font_text_sources}
  COMMENT "Cutting the text font down to the game's characters"
  VERBATIM)
add_custom_target(islefall_web_font DEPENDS ${ISLEFALL_WEB_FONT})

file(GLOB APP_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/app/*.cpp)
list(FILTER APP_SOURCES EXCLUDE REGEX "/(main|RunModes)\\.cpp$")
add_executable(islefall ${APP_SOURCES})
add_dependencies(islefall islefall_web_font)
target_link_libraries(islefall PRIVATE islefall_game islefall_view islefall_render islefall_audio
                      islefall_physics islefall_web_platform islefall_platform islefall_flags)
target_compile_definitions(islefall PRIVATE ISLEFALL_HAS_VIEW=1 ISLEFALL_HAS_AUDIO=1 ISLEFALL_HAS_PHYSICS=1)
set_target_properties(islefall PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${ISLEFALL_WWW})

# Everything under assets/ that the game loads, as the page downloads it:
# JSON without the indentation, pictures compressed again (every pixel kept),
# no README files, and not the home-screen icons, which are the page's, not
# the game's (scripts/pack-web-assets).
file(GLOB_RECURSE asset_files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/*)
set(ISLEFALL_WEB_ASSETS ${CMAKE_BINARY_DIR}/web-assets)
set(web_assets_stamp ${CMAKE_BINARY_DIR}/web-assets.stamp)
add_custom_command(
  OUTPUT ${web_assets_stamp}
  COMMAND ${CMAKE_SOURCE_DIR}/scripts/pack-web-assets --from ${CMAKE_SOURCE_DIR}/assets
          --to ${ISLEFALL_WEB_ASSETS} --cache ${CMAKE_BINARY_DIR}/web-assets-png-cache
          --stamp ${web_assets_stamp}
  DEPENDS ${CMAKE_SOURCE_DIR}/scripts/pack-web-assets ${asset_files}
  COMMENT "Packing the assets for the page"
  VERBATIM)
add_custom_target(islefall_web_assets DEPENDS ${web_assets_stamp})
add_dependencies(islefall islefall_web_assets)
target_link_options(islefall PRIVATE
  -sENVIRONMENT=web
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=64MB
  -sEXPORTED_RUNTIME_METHODS=ccall
  # Nothing longjmps; every browser with WebGL2 has TextDecoder; no eval().
  -sSUPPORT_LONGJMP=0
  -sTEXTDECODER=2
  -sDYNAMIC_EXECUTION=0
  # emmalloc: 3 KB smaller gzipped than dlmalloc; a round's work per frame in
  # the page measured the same with either (alternating loads).
  -sMALLOC=emmalloc
  # The game never reads the GL extension string nor asks for full screen
  # or pointer lock, so their helpers in the JavaScript can go.
  -sGL_EXTENSIONS_IN_PREFIXED_FORMAT=0
  -sHTML5_SUPPORT_DEFERRING_USER_SENSITIVE_REQUESTS=0
  # glGetError reports the context's own errors; only the errors that the
  # JavaScript side of GL found in arguments itself (a null pointer to
  # glGetIntegerv, say) go unreported, which the game never passes.
  -sGL_TRACK_ERRORS=0
  # wasm-opt repeats its size passes until they gain nothing more: 0.6 KB
  # gzipped, for about 15 s more at the link.
  -sBINARYEN_EXTRA_PASSES=--converge
  # SHELL: keeps CMake from merging the repeated option names.
  "SHELL:--preload-file ${ISLEFALL_WEB_ASSETS}@/assets"
  "SHELL:--preload-file ${ISLEFALL_WEB_FONT}@/fonts/text.ttf")
set_property(TARGET islefall APPEND PROPERTY LINK_DEPENDS ${ISLEFALL_WEB_FONT} ${web_assets_stamp})

# The page itself and its home-screen icons, which zopflipng (Debian's
# zopfli) compresses again when it is there, every pixel kept.
find_program(ISLEFALL_ZOPFLIPNG zopflipng)
set(page_dir ${CMAKE_SOURCE_DIR}/src/app/page)
set(page_outputs)
foreach(pair
    "${page_dir}/index.html|index.html"
    "${page_dir}/islefall.webmanifest|islefall.webmanifest"
    "${CMAKE_SOURCE_DIR}/assets/Icons/AppIcon.png|icon-512.png"
    "${CMAKE_SOURCE_DIR}/assets/Icons/AppIcon_192.png|icon-192.png"
    "${CMAKE_SOURCE_DIR}/assets/Icons/AppIcon_48.png|icon-48.png")
  string(REPLACE "|" ";" pair "${pair}")
  list(GET pair 0 from)
  list(GET pair 1 to)
  if(ISLEFALL_ZOPFLIPNG AND to MATCHES "\\.png$")
    # zopflipng keeps an existing output that is smaller: remove it first.
    set(copy_command ${CMAKE_COMMAND} -E rm -f ${ISLEFALL_WWW}/${to}
        COMMAND ${ISLEFALL_ZOPFLIPNG} -y ${from} ${ISLEFALL_WWW}/${to})
  else()
    set(copy_command ${CMAKE_COMMAND} -E copy ${from} ${ISLEFALL_WWW}/${to})
  endif()
  add_custom_command(OUTPUT ${ISLEFALL_WWW}/${to} COMMAND ${copy_command} DEPENDS ${from} VERBATIM)
  list(APPEND page_outputs ${ISLEFALL_WWW}/${to})
endforeach()
add_custom_target(islefall_page ALL DEPENDS ${page_outputs})

# The service worker that keeps the page playing offline, named for a hash
# of every file it caches (cmake/WriteServiceWorker.cmake).
# The home-screen icons (192 and 512) are only read when the page is put on
# a home screen, which needs the network anyway: they stay out of the first
# visit's download, and the tab gets the small one.
set(cached_files index.html islefall.js islefall.wasm islefall.data islefall.webmanifest icon-48.png)
list(JOIN cached_files "," cached_list)
add_custom_command(
  OUTPUT ${ISLEFALL_WWW}/sw.js
  COMMAND ${CMAKE_COMMAND} -DTEMPLATE=${page_dir}/sw.js -DWWW=${ISLEFALL_WWW} -DFILES=${cached_list}
          -P ${CMAKE_SOURCE_DIR}/cmake/WriteServiceWorker.cmake
  DEPENDS islefall ${page_outputs} ${page_dir}/sw.js ${CMAKE_SOURCE_DIR}/cmake/WriteServiceWorker.cmake
  COMMENT "Writing the service worker for this build"
  VERBATIM)
add_custom_target(islefall_service_worker ALL DEPENDS ${ISLEFALL_WWW}/sw.js)

# `cmake --build --preset web` builds the tests and the page together.
add_custom_target(islefall_web ALL DEPENDS islefall islefall_page islefall_service_worker)

# The page in a real browser (Debian's chromium, driven by playwright-core
# from tests/web/node_modules, which scripts/setup --web installs).
if(ISLEFALL_TESTS)
  add_test(NAME browser_tests
           COMMAND ${NODE_JS_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/web/browser.test.mjs --www ${ISLEFALL_WWW}
           WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})
  # The longest web test, started first. Chromium draws the page on the CPU
  # (software GL) beside node and the game: two cores' worth. With less, on a
  # busy 2-core machine, its frame-count checks failed (6 frames in 6 s).
  set_tests_properties(browser_tests PROPERTIES TIMEOUT 300 COST 100 PROCESSORS 2)
  # A round recorded in the page (?record) and replayed there (isleReplay).
  add_test(NAME browser_replay_tests
           COMMAND ${NODE_JS_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/web/replay.test.mjs --www ${ISLEFALL_WWW}
           WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})
  set_tests_properties(browser_replay_tests PROPERTIES TIMEOUT 300 COST 40)
  add_test(NAME web_server_tests
           COMMAND ${NODE_JS_EXECUTABLE} --test ${CMAKE_SOURCE_DIR}/tests/web/serve.test.mjs
           WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})
  add_dependencies(islefall_tests islefall_web)
endif()
