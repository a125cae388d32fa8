#pragma once
// The program's version: printed by --version and written into every
// recording, which only the same version replays.

#ifndef ISLEFALL_VERSION
#define ISLEFALL_VERSION "0.1.0"
#endif

namespace isle {

inline constexpr const char* kProgramVersion = ISLEFALL_VERSION;

}  // namespace isle
