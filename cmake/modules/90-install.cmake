# `cmake --install build/release` puts the game where a user's programs go:
# PREFIX/bin/islefall, its content under PREFIX/share/islefall/assets (where
# the program looks when it finds no assets/ beside itself), a desktop entry
# and the icon. The prefix is ~/.local unless given (--prefix, or
# CMAKE_INSTALL_PREFIX when configuring), so no root is needed.
if(EMSCRIPTEN OR NOT TARGET islefall)
  return()
endif()

if(CMAKE_INSTALL_PREFIX_INITIALIZED_TO_DEFAULT AND DEFINED ENV{HOME})
  set(CMAKE_INSTALL_PREFIX "$ENV{HOME}/.local" CACHE PATH "Where cmake --install puts the game" FORCE)
endif()

install(TARGETS islefall RUNTIME DESTINATION bin)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets/ DESTINATION share/islefall/assets)
install(FILES ${CMAKE_SOURCE_DIR}/assets/Icons/AppIcon.png
        DESTINATION share/icons/hicolor/512x512/apps RENAME islefall.png)
install(FILES ${CMAKE_SOURCE_DIR}/assets/Icons/AppIcon_192.png
        DESTINATION share/icons/hicolor/192x192/apps RENAME islefall.png)
# The entry names the program by its full path, as ~/.local/bin is often not
# on a desktop session's PATH; the prefix is known only at install time.
install(CODE [[
  set(entry "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/share/applications/islefall.desktop")
  message(STATUS "Installing: ${entry}")
  file(WRITE "${entry}" "[Desktop Entry]
Type=Application
Name=Islefall
Comment=Push seven opponents off an island of blocks
Exec=\"${CMAKE_INSTALL_PREFIX}/bin/islefall\"
Icon=islefall
Terminal=false
Categories=Game;ActionGame;
")
]])

if(ISLEFALL_TESTS)
  add_test(NAME app_install
           COMMAND bash ${CMAKE_SOURCE_DIR}/tests/app/check-install ${CMAKE_COMMAND} ${CMAKE_BINARY_DIR})
  set_tests_properties(app_install PROPERTIES TIMEOUT 120)
endif()
