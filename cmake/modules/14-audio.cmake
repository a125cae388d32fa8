# Sound output: OpenAL Soft natively, Web Audio itself in the browser (the
# page starts a sound with one buffer source, and carries no OpenAL layer).
# Clips (platform/content/AudioClip) are decoded in the core library either way.
file(GLOB AUDIO_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/platform/audio/*.cpp)
if(EMSCRIPTEN)
  list(FILTER AUDIO_SOURCES EXCLUDE REGEX "/(SoundOutputOpenAl|AudioLibraryLogs)\\.cpp$")
  add_library(islefall_audio STATIC ${AUDIO_SOURCES})
  target_link_libraries(islefall_audio PUBLIC islefall_platform PRIVATE islefall_flags)

  if(ISLEFALL_TESTS)
    # Under node, over a stand-in for the browser's Web Audio and document.
    set(fake_web_audio ${CMAKE_SOURCE_DIR}/tests/platform/audio/fake-web-audio.js)
    islefall_add_test(audio_web_tests
      SOURCES ${CMAKE_SOURCE_DIR}/tests/platform/audio/web_audio_test.cpp
      LIBS islefall_audio)
    target_link_options(audio_web_tests PRIVATE "SHELL:--pre-js ${fake_web_audio}")
    set_property(TARGET audio_web_tests APPEND PROPERTY LINK_DEPENDS ${fake_web_audio})
  endif()
else()
  list(FILTER AUDIO_SOURCES EXCLUDE REGEX "/SoundOutputWeb\\.cpp$")
  pkg_check_modules(OPENAL REQUIRED IMPORTED_TARGET openal)
  add_library(islefall_audio STATIC ${AUDIO_SOURCES})
  # OpenAL stays private: no header of ours exposes it.
  target_link_libraries(islefall_audio PUBLIC islefall_platform PRIVATE PkgConfig::OPENAL islefall_flags
                        ${CMAKE_DL_LIBS})

  if(ISLEFALL_TESTS)
    # Two binaries because OpenAL Soft reads its configuration once per
    # process: one renders into a WAV file, the other has no device at all.
    islefall_add_test(audio_tests
      SOURCES ${CMAKE_SOURCE_DIR}/tests/platform/audio/wave_output_test.cpp
      LIBS islefall_audio)
    islefall_add_test(audio_silent_tests
      SOURCES ${CMAKE_SOURCE_DIR}/tests/platform/audio/silent_device_test.cpp
      LIBS islefall_audio)
  endif()
endif()
