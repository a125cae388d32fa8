#pragma once
// What every entry point does the same way before its loop: point the world
// at its assets and saved data, apply --seed and --level, and build the
// start-up scene (with the autoplayer when asked).

#include <filesystem>

#include "app/CommandLine.h"

namespace isle {

class World;

// `dataDir` is where the saved data lives (the command line's, or the
// platform's default).
void SetUpWorld(World& world, const Options& options, const std::filesystem::path& dataDir);
void BuildGame(World& world, const Options& options);

}  // namespace isle
