#pragma once
// The islefall command line.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/SafeInsets.h"

namespace isle {

// --stage: a moment of each round set up for a picture (app/Staging.h).
enum class StagedMoment { Aim, Anvil };

struct Options {
    bool help = false;
    bool version = false;
    bool headless = false;
    bool autoplay = false;
    std::optional<double> seconds;      // stop after this much game time
    std::optional<uint64_t> seed;
    std::optional<int> level;           // stored as the saved level before the game starts
    std::filesystem::path dataDir;      // empty: the default
    std::filesystem::path assetDir;     // empty: found next to the program
    std::vector<std::string> logCategories;
    bool trace = false;                 // a `figures` event line every second of game time
    bool events = false;                // event lines on stdout without --headless too (the page's console)
    // Off-screen picture: render, write this PNG after `seconds` (default
    // kScreenshotSeconds) of game time at the fixed step, and exit.
    std::filesystem::path screenshot;
    std::optional<StagedMoment> stage;
    int width = 0, height = 0;  // --size WxH; 0: the default for the mode
    // --safe-area T,R,B,L: pixels of each edge taken as covered by the system.
    std::optional<SafeInsets> safeArea;
    // --simulate N: N seeded rounds, each in a process of its own, summarised
    // (src/app/sim/). `seconds` is then each round's time limit.
    std::optional<int> simulate;
    std::optional<int> jobs;            // rounds at a time; default: the machine's cores
    std::filesystem::path report;       // an HTML page of the results
    std::optional<int> reportRound;     // the round whose map the page draws (default 0)
    // --record FILE: write the run's options, saved data and input to FILE
    // (Recording.h); --replay FILE: play such a file back, headless.
    std::filesystem::path record;
    std::filesystem::path replay;
};

constexpr double kScreenshotSeconds = 3.0;

// Parses argv; on a mistake returns nullopt and sets `error` to a sentence.
std::optional<Options> ParseCommandLine(int argc, char** argv, std::string& error);
const char* UsageText();

// $XDG_DATA_HOME/islefall, else ~/.local/share/islefall.
std::filesystem::path DefaultDataDir();
// The content folder, one that holds Maps/: `given` (--assets) or
// ISLEFALL_ASSETS when set, and only that; else ./assets, or an assets/ or
// share/islefall/assets/ (an installed copy) in the program's folder or
// above it. nullopt when none holds Maps/; `looked` lists every folder tried.
std::optional<std::filesystem::path> LocateAssetDir(const std::filesystem::path& given,
                                                    std::vector<std::filesystem::path>& looked);
// LocateAssetDir's find, or "assets" when there is none.
std::filesystem::path FindAssetDir();

}  // namespace isle
