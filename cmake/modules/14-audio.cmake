# Sound output over OpenAL: OpenAL Soft natively, emscripten's own OpenAL
# (over Web Audio) in the browser. Clips (platform/content/AudioClip) are
# decoded in the core library either way.
file(GLOB AUDIO_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/platform/audio/*.cpp)
if(EMSCRIPTEN)
  add_library(islefall_audio STATIC ${AUDIO_SOURCES})
  target_link_libraries(islefall_audio PUBLIC islefall_platform PRIVATE islefall_flags)
  target_link_options(islefall_audio INTERFACE -lopenal)
else()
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
