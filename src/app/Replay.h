#pragma once
// Playing a recording back (Recording.h): a fresh world with the recorded
// saved data, seed, options and screen, stepped through the recorded frames
// with the recorded input and no one at the keys, headless.

#include <filesystem>
#include <string>
#include <vector>

#include "app/Recording.h"
#include "app/RunModes.h"
#include "platform/core/EventLog.h"

namespace isle {

// Every event line the replay printed, in order; each also goes to `sink`
// (none: kept only). Nothing is read from or written to a data folder.
std::vector<std::string> ReplayRecording(const Recording& recording, const std::filesystem::path& assetDir,
                                         const EventLog::Sink& sink, const StopRequested& stop);

// Empty when `replayed` are the recording's event lines, byte for byte; else
// one sentence naming the first line that differs and the frame it came in.
std::string CompareWithRecording(const Recording& recording, const std::vector<std::string>& replayed);

// --replay FILE: the event lines on stdout, the verdict on stderr; 0 when
// they are the recording's, 1 when they differ or the file cannot be played.
int RunReplay(const Options& options, const StopRequested& stop);

}  // namespace isle
