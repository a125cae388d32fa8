#pragma once
// A recording of one run: what a replay needs to step the same world through
// the same frames, and the event lines the run printed, to compare against.
//
// The file is JSON Lines. The first line is the header:
//   {"format":"islefall-recording","format_version":1,"version":"0.1.0",
//    "seed":7,"level":null,"autoplay":true,"trace":false,"seconds":30.0,
//    "screen":[1248,2688],"safe_area":[0,0,0,0],"prefs":{...saved data...}}
// ("prefs" is the saved data as it stood when the scene was built, in the
// save file's own form; "safe_area" is left, right, top, bottom). Then, in
// the order they happened, lines tagged with the frame ("f", counted from 0):
//   {"f":0,"dt":0.016666668}                   the frame step, when it changes
//   {"f":0,"screen":[w,h],"safe_area":[l,r,t,b]}  the screen, when it changes
//   {"f":5,"in":"down","id":1,"p":[x,y]}       an input event the frame drained
//   {"f":5,"out":"{\"t\":0.1,...}"}            an event line the run printed
// and last {"end":N,"lines":K,"quit":true}: N frames ran, K event lines were
// printed, and the run ended by quitting the world (whose last lines count).
// A file without that last line was cut short and is refused.

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/CommandLine.h"
#include "platform/core/SafeInsets.h"
#include "platform/core/World.h"
#include "platform/input/Touch.h"
#include "platform/prefs/PrefsCodec.h"

namespace isle {

inline constexpr const char* kRecordingFormat = "islefall-recording";
inline constexpr int kRecordingFormatVersion = 1;

// The screen a frame ran on.
struct RecordedScreen {
    ScreenInfo size;
    SafeInsets safeArea;
    bool operator==(const RecordedScreen& o) const {
        return size.width == o.size.width && size.height == o.size.height && safeArea == o.safeArea;
    }
};

struct Recording {
    std::string version;
    std::optional<uint64_t> seed;
    std::optional<int> level;  // as given; its effect is already in `prefs`
    bool autoplay = false;
    bool trace = false;
    std::optional<double> seconds;
    RecordedScreen screen;  // before the first frame
    prefs::ValueMap prefs;
    int64_t frames = 0;
    bool quit = false;  // the world was quit after the last frame
    std::map<int64_t, float> steps;              // frame -> its step, from that frame on
    std::map<int64_t, RecordedScreen> screens;   // frame -> its screen, from that frame on
    std::map<int64_t, std::vector<RawInputEvent>> input;
    struct Line {
        int64_t frame;
        std::string text;
    };
    std::vector<Line> lines;
};

// Reads and checks a whole recording. nullopt with one sentence in `error`
// (naming the file, and the line for damage) when it cannot be played: not a
// recording, damaged or cut short, or made by another version.
std::optional<Recording> ReadRecording(const std::filesystem::path& file, std::string& error);
// The same from text in memory; `name` stands for the file in the error.
std::optional<Recording> ParseRecording(std::string_view text, const std::string& name, std::string& error);

// Writes a recording as the run goes (so a crash keeps what came before).
class Recorder {
public:
    // Null, with the reason in `error`, when the file cannot be created.
    static std::unique_ptr<Recorder> Open(const std::filesystem::path& file, std::string& error);

    // The header: call once the world's saved data, seed and screen are set
    // and before its scene is built.
    void Start(World& world, const Options& options);
    // Before each world.Frame(dt): notes the step and the screen when they changed.
    void BeginFrame(World& world, float dt);
    void Input(const RawInputEvent& e);
    void Output(const std::string& line);
    // The last line, after which nothing more is written; `quit`: the world
    // was quit after the last frame. False (with the reason logged) when the
    // file could not be written whole.
    bool Finish(bool quit);
    bool finished() const { return finished_; }

    int64_t frames() const { return frames_; }

private:
    void WriteLine(const std::string& text);

    std::filesystem::path path_;
    struct Closer {
        void operator()(std::FILE* f) const { std::fclose(f); }
    };
    std::unique_ptr<std::FILE, Closer> out_;
    int64_t frames_ = 0;   // frames begun
    int64_t current_ = 0;  // the frame under way (0 before the first)
    int64_t lines_ = 0;
    std::optional<float> step_;
    RecordedScreen screen_;
    bool finished_ = false;
};

}  // namespace isle
