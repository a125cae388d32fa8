#pragma once
// Playing a recording back (Recording.h): a fresh world with the recorded
// saved data, seed, options and screen, stepped through the recorded frames
// with the recorded input and no one at the keys.

#include <filesystem>
#include <string>
#include <vector>

#include "app/Recording.h"
#include "app/RunModes.h"
#include "platform/core/EventLog.h"

namespace isle {

class ReplaySource;

// Drives one world through a recording. The program headless, and the page
// with its picture, share it: the caller builds the scene between the
// constructor and InstallInput, then calls Frame until done.
class Replayer {
public:
    // Sets `world` up as the recorded run began: the saved data (in memory:
    // the player's own is neither read nor changed), the seed, the screen.
    // Every event line is kept, and goes to `sink` too when there is one.
    Replayer(World& world, const Recording& recording, EventLog::Sink sink);
    // The options BuildGame needs for the recorded run.
    Options GameOptions(const std::filesystem::path& assetDir) const;
    // Once the scene is built, where the recorded runs install their
    // platform's touch source: the recorded input in its place.
    void InstallInput();
    bool done() const;
    // The next recorded frame, on its recorded screen (a picture's own size,
    // set again every frame, does not count), with its step and input.
    void Frame();
    // After the last frame: quits the world when the recorded run did.
    void Finish();
    const std::vector<std::string>& lines() const { return lines_; }
    // Empty when the lines are the recording's, byte for byte; else one
    // sentence naming the first line that differs and its frame.
    std::string Difference() const;

private:
    World& world_;
    const Recording& recording_;
    std::vector<std::string> lines_;
    ReplaySource* source_ = nullptr;
    int64_t next_ = 0;
    float step_ = 0;
    RecordedScreen screen_;
};

// Every event line of a replay run headless to its end.
std::vector<std::string> ReplayRecording(const Recording& recording, const std::filesystem::path& assetDir,
                                         const EventLog::Sink& sink, const StopRequested& stop);

// Empty when `replayed` are the recording's event lines, byte for byte.
std::string CompareWithRecording(const Recording& recording, const std::vector<std::string>& replayed);

// --replay FILE: the event lines on stdout, the verdict on stderr; 0 when
// they are the recording's, 1 when they differ or the file cannot be played.
int RunReplay(const Options& options, const StopRequested& stop);

}  // namespace isle
