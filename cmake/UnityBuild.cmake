# Unity builds (CMAKE_UNITY_BUILD, set by the asan, fuzz and web presets):
# CMake compiles a target's sources in batches of a few files each, so that
# the heavy headers every file includes (the standard library, JSON, GLM,
# GoogleTest) are parsed once per batch instead of once per file. It takes
# the cold build of ./test to well under half its CPU time. The release build
# keeps one object per file, so that a source which compiles only because
# a neighbour in its batch included something is still caught there.
#
# Files in one batch share a translation unit: two helpers of the same name
# in anonymous namespaces, in two files of one target, no longer compile
# together ("redefinition of ..." in a Unity/unity_N_cxx.cxx). Such a file is
# listed here and compiled on its own; renaming the helper is the other cure.
if(NOT CMAKE_UNITY_BUILD)
  return()
endif()

set(ISLEFALL_UNITY_ALONE
  src/bots/BotRoute.cpp                   # Key() hides the Key enum from the files after it
  src/app/sim/Simulation.cpp              # g_stop, OnSignal (RoundProcess.cpp)
  src/platform/render/MeshBuilder.cpp     # FaceFrame, kFaces (BlockWorldMesh.cpp)
  tests/app/sim/totals_test.cpp           # kSetup (round_summary_test.cpp)
  tests/foundation/extensions_test.cpp    # Flag (multiplayer_info_test.cpp)
  tests/platform/tween/tween_test.cpp     # ExpectNear, DegreesBetween (camera, anim tests)
  tests/services/services_test.cpp        # CountingHaptics (tests/gathering/GatherFixture.h)
)
list(TRANSFORM ISLEFALL_UNITY_ALONE PREPEND ${CMAKE_SOURCE_DIR}/)
set_source_files_properties(${ISLEFALL_UNITY_ALONE} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)

