/*
 * Steps a world through a parsed recording and compares the event lines it emits with the recorded
 * ones. A Replayer's constructor prepares the world and starts collecting lines; the caller then
 * builds the scene, installs the input, calls Frame until done and ends with Finish.
 * ReplayRecording runs that sequence without a picture, and RunReplay adds reading the file and
 * reporting the verdict. The Recording is held by reference and must outlive the Replayer.
 */
#include "app/Replay.h"

#include <memory>

#include "app/GameSetup.h"
#include "app/RecordedInput.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/prefs/PreferenceStore.h"

namespace isle {

Replayer::Replayer(World& world, const Recording& r, EventLog::Sink sink)
    : world_(world), recording_(r), screen_(r.screen) {
    auto store = std::make_unique<PreferenceStore>();
    for (const auto& [key, value] : r.prefs)
        std::visit(
            [&, k = std::string_view(key)](const auto& v) {
                using V = std::decay_t<decltype(v)>;
                // Each value goes back under its own type; what is neither int nor float is stored
                // as a string.
                if constexpr (std::is_same_v<V, std::int32_t>) store->SetInt(k, v);
                else if constexpr (std::is_same_v<V, float>) store->SetFloat(k, v);
                else store->SetString(k, v);
            },
            value);
    world.SetPreferenceStore(std::move(store));
    if (r.seed) world.random().Seed(*r.seed);
    world.screen() = r.screen.size;
    world.safeInsets() = r.screen.safeArea;
    // Set before the scene is built, so lines emitted while building are kept too. It captures
    // `this`, so the Replayer must not move while the world emits.
    world.events().SetSink([this, sink = std::move(sink)](const std::string& line) {
        lines_.push_back(line);
        if (sink) sink(line);
    });
}

Options Replayer::GameOptions(const std::filesystem::path& assetDir) const {
    Options options;
    options.assetDir = assetDir;
    options.autoplay = recording_.autoplay;
    options.trace = recording_.trace;
    return options;
}

void Replayer::InstallInput() { source_ = &Input::Of(world_).EmplaceSource<ReplaySource>(recording_.input); }

bool Replayer::done() const { return next_ >= recording_.frames || world_.quitRequested(); }

void Replayer::Frame() {
    if (done()) return;
    // Maps hold changes only: with steps at frames 0 and 2, frame 1 finds none and keeps frame 0's
    // step. Screens work the same way.
    if (auto it = recording_.steps.find(next_); it != recording_.steps.end()) step_ = it->second;
    if (auto it = recording_.screens.find(next_); it != recording_.screens.end()) screen_ = it->second;
    world_.screen() = screen_.size;
    world_.safeInsets() = screen_.safeArea;
    // Must precede world_.Frame, in which the source is drained for this frame.
    if (source_) source_->SetFrame(next_);
    ++next_;
    world_.Frame(step_);
}

void Replayer::Finish() {
    if (recording_.quit) world_.Quit();
}

std::string Replayer::Difference() const { return CompareWithRecording(recording_, lines_); }

// A replay halted by `stop` still returns its lines so far, which the comparison then judges like
// any others.
std::vector<std::string> ReplayRecording(const Recording& r, const std::filesystem::path& assetDir,
                                         const EventLog::Sink& sink, const StopRequested& stop) {
    World world;
    world.SetAssetRoot(assetDir);
    Replayer replayer(world, r, sink);
    BuildGame(world, replayer.GameOptions(assetDir));
    replayer.InstallInput();
    while (!replayer.done() && !stop()) replayer.Frame();
    replayer.Finish();
    return replayer.lines();
}

std::string CompareWithRecording(const Recording& r, const std::vector<std::string>& replayed) {
    const size_t common = std::min(replayed.size(), r.lines.size());
    for (size_t i = 0; i < common; ++i)
        if (replayed[i] != r.lines[i].text)
            return "event line " + std::to_string(i + 1) + " differs from the recording's (recorded in frame " +
                   std::to_string(r.lines[i].frame) + "): recorded " + r.lines[i].text + ", replayed " + replayed[i];
    if (replayed.size() == r.lines.size()) return {};
    // With 2 lines replayed of 3 recorded, `common` is 2, the index of the first recorded line
    // left unmatched.
    if (replayed.size() < r.lines.size())
        return "the replay ended after " + std::to_string(replayed.size()) + " of the recording's " +
               std::to_string(r.lines.size()) + " event lines; the next was (frame " +
               std::to_string(r.lines[common].frame) + ") " + r.lines[common].text;
    // Reached only when the replay has more lines, so replayed[common] exists.
    return "the replay printed " + std::to_string(replayed.size() - r.lines.size()) +
           " event lines more than the recording's " + std::to_string(r.lines.size()) + ", the first " +
           replayed[common];
}

int RunReplay(const Options& options, const StopRequested& stop) {
    std::string error;
    const auto recording = ReadRecording(options.replay, error);
    if (!recording) {
        log::Error("--replay: " + error);
        return 1;
    }
    const auto lines = ReplayRecording(*recording, options.assetDir, EventLog::StdoutSink(), stop);
    if (const std::string difference = CompareWithRecording(*recording, lines); !difference.empty()) {
        log::Error("--replay: " + difference);
        return 1;
    }
    log::Info("--replay: " + std::to_string(recording->frames) + " frames, the recording's " +
              std::to_string(lines.size()) + " event lines, byte for byte");
    return 0;
}

}  // namespace isle
