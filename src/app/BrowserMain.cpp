// islefall in a browser: the page's canvas, touch and mouse, Web Audio,
// saved data in IndexedDB. The page passes its URL's query
// as the command line (?seed=7&level=2 becomes --seed 7 --level 2).
//
// Start-up is asynchronous: main() mounts the saved-data folder, opens the
// picture while the browser reads the stored files in, and returns; once
// they are in, StartGame builds the world and hands the frame loop to the
// browser's animation frames.
//
// ?record (--record) records the visit until the first round ends and hands
// the file's text to the page (Module.onRecording), which downloads it;
// ?replay (--replay) plays back the recording the page put in
// Module.replayText, with the picture but no one at the keys, and tells the
// page whether its event lines were the recording's (Module.onReplayDone).

#include <emscripten/emscripten.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "app/BrowserInspect.h"
#include "app/CommandLine.h"
#include "app/DeviceAudio.h"
#include "app/GameDisplay.h"
#include "app/GameSetup.h"
#include "app/RecordedInput.h"
#include "app/Recording.h"
#include "app/Replay.h"
#include "platform/core/EventLog.h"
#include "platform/core/FileBytes.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/input/PointerEvents.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/render/Font.h"
#include "platform/render/GlyphWarmup.h"
#include "platform/web/BrowserHaptics.h"
#include "platform/web/BrowserStorage.h"

namespace isle {
namespace {

constexpr const char* kDataDir = "/data/islefall";
constexpr const char* kFontPath = "/fonts/text.ttf";
constexpr double kLongestFrame = 0.1;
// A frame whose work ends sooner spends the rest, up to this, rasterising
// glyphs ahead of need: the home screen warms the font before a round asks.
constexpr double kGlyphWarmBudgetMs = 6.0;
// Where a recording is written: always this file of the page's memory,
// whatever name the page's query gave.
constexpr const char* kRecordingPath = "/recording.jsonl";

// Everything one visit of the page keeps alive. Members go in reverse order:
// the display before the world, the audio after it.
struct BrowserGame {
    Options options;
    std::unique_ptr<DeviceAudio> audio;
    web::BrowserHaptics haptics;
    std::unique_ptr<Recorder> recorder;  // these three outlive the world's event sink
    std::optional<Recording> recording;
    std::unique_ptr<Replayer> replayer;
    bool roundEnded = false;
    bool replayReported = false;
    World world;
    std::unique_ptr<GameDisplay> display;
    PointerEvents* pointer = nullptr;
    double lastFrame = 0.0;
    bool firstFrameShown = false;
    bool audioStarted = false;
    bool started = false;        // StartGame has run
    bool displayFailed = false;  // and the page has been told
    FrameTimes times;
    render::GlyphWarmup glyphWarmup{kGlyphWarmBudgetMs};
};

// Tells the page (which hides its loading screen then) that a frame is up.
EM_JS(void, isle_first_frame_shown, (), {
    if (Module.onFirstFrame) Module.onFirstFrame();
});
EM_JS(void, isle_fatal, (const char* message), {
    if (Module.onFatal) Module.onFatal(UTF8ToString(message));
});
EM_JS(void, isle_recording_done, (const char* text), {
    if (Module.onRecording) Module.onRecording(UTF8ToString(text));
});
EM_JS(void, isle_replay_done, (const char* difference), {
    if (Module.onReplayDone) Module.onReplayDone(UTF8ToString(difference));
});
EM_JS(char*, isle_replay_text, (), {
    var text = Module.replayText || "";
    var size = lengthBytesUTF8(text) + 1;
    var out = _malloc(size);
    stringToUTF8(text, out, size);
    return out;
});

// Ends the recording at the frame its first round ended in, and hands it over.
void FinishRecording(BrowserGame& game) {
    if (!game.recorder->Finish(false)) return;
    const std::string text = ReadFileBytes(kRecordingPath).value_or(std::string());
    log::Info("recording: " + std::to_string(game.recorder->frames()) + " frames, handed to the page");
    isle_recording_done(text.c_str());
}

void ReplayFrame(BrowserGame& game) {
    game.replayer->Frame();
    if (!game.replayer->done() || game.replayReported) return;
    game.replayReported = true;
    game.replayer->Finish();
    const std::string difference = game.replayer->Difference();
    if (difference.empty())
        log::Info("replay: the recording's " + std::to_string(game.replayer->lines().size()) +
                  " event lines, byte for byte");
    else
        log::Warn("replay: " + difference);
    isle_replay_done(difference.c_str());
}

void Frame(void* arg) {
    BrowserGame& game = *static_cast<BrowserGame*>(arg);
    const double now = emscripten_get_now();
    const double dt = game.times.steadyStep > 0 ? game.times.steadyStep
                                                : std::clamp((now - game.lastFrame) / 1000.0, 0.0, kLongestFrame);
    game.lastFrame = now;

    Window& window = game.display->window();
    window.PollEvents();
    const std::vector<InputEvent> events = window.TakeEvents();
    if (game.pointer)  // a replay takes no one's input
        for (const InputEvent& e : events) game.pointer->Feed(e);
    game.display->FollowTargetSize();
    if (game.replayer) {
        ReplayFrame(game);
    } else {
        if (game.recorder) game.recorder->BeginFrame(game.world, float(dt));
        game.world.Frame(float(dt));
        if (game.recorder && game.roundEnded && !game.recorder->finished()) FinishRecording(game);
    }
    game.audio->Update();
    // Not before the first picture is up: its time is the page's to wait.
    if (game.firstFrameShown && !window.ContextLost())
        game.glyphWarmup.Spend(game.display->renderer().TextFont(), now, emscripten_get_now);
    game.times.Add(emscripten_get_now() - now);

    if (game.firstFrameShown && !game.audioStarted) {
        // Only once the first frame is up: making the browser's audio context
        // can cost more than a frame, and would hold the first picture back.
        game.audioStarted = true;
        game.audio->device().Start();
    }
    if (!game.firstFrameShown && !window.ContextLost()) {
        // The shaders built during the scene's set-up and this frame's own
        // work; by its drawing the renderer has waited for them.
        std::string error;
        if (!game.display->FinishRenderer(error)) {
            log::Error("No picture: " + error);
            isle_fatal(error.c_str());
            emscripten_cancel_main_loop();
            return;
        }
        game.firstFrameShown = true;
        isle_first_frame_shown();
    }
}

// The canvas's GL context and the renderer, whose shaders then build while
// the page goes on; false, with the page told, when there is no picture.
bool OpenDisplay(BrowserGame& game) {
    if (game.display || game.displayFailed) return game.display != nullptr;
    GameDisplayOptions d;
    d.renderer.fontPath = kFontPath;
    d.renderer.fontIndex = 0;
    d.finishRendererLater = true;
    std::string error;
    game.display = GameDisplay::Open(game.world, d, error);
    if (!game.display) {
        game.displayFailed = true;
        log::Error("No picture: " + error);
        isle_fatal(error.c_str());
        return false;
    }
    return true;
}

// The same event lines as a headless run, on the browser's console, when the
// page asks for them (?events: the page's tests read them there). Nobody else
// reads them, and each line costs the page a trip through its stdout and
// console of a millisecond or more on a slow phone, several in a busy frame.
EventLog::Sink ConsoleSink(const Options& options) {
    return options.events ? EventLog::StdoutSink() : EventLog::Sink();
}

void StartGame(BrowserGame& game) {
    game.started = true;
    if (!OpenDisplay(game)) return;
    World& world = game.world;
    if (!game.options.replay.empty()) {
        char* text = isle_replay_text();
        const std::string given(text);
        std::free(text);
        std::string error;
        game.recording = ParseRecording(given, "given to the page", error);
        if (!game.recording) {
            log::Error("replay: " + error);
            isle_fatal(error.c_str());
            return;
        }
        world.SetAssetRoot(FindAssetDir());
        game.replayer = std::make_unique<Replayer>(world, *game.recording, ConsoleSink(game.options));
    } else {
        SetUpWorld(world, game.options, game.options.dataDir.empty() ? kDataDir : game.options.dataDir);
        world.prefs().SetAfterSaveHook(web::FlushPersistentFolders);
        if (EventLog::Sink console = ConsoleSink(game.options)) world.events().SetSink(std::move(console));
    }
    // The world's screen is the canvas's as the scene is built, whatever a
    // replay's recording set.
    game.display->FollowTargetSize();
    // Browsers start audio suspended; the device resumes it on the first
    // touch, click or key. The output opens after the first frame.
    game.audio = std::make_unique<DeviceAudio>(AudioDevice::Open(AudioBackend::SystemOnStart));
    world.SetAudio(game.audio.get());
    world.SetHaptics(&game.haptics);

    if (!game.options.record.empty()) {
        std::string error;
        game.recorder = Recorder::Open(kRecordingPath, error);
        if (game.recorder) {
            // The picture has set the screen; the scene is not built yet.
            game.recorder->Start(world, game.options);
            world.events().SetSink([&game, console = ConsoleSink(game.options)](const std::string& line) {
                if (console) console(line);
                game.recorder->Output(line);
                if (line.find("\"event\":\"round_end\"") != std::string::npos) game.roundEnded = true;
            });
        } else {
            log::Error("recording: " + error);
        }
    }
    if (game.replayer) {
        BuildGame(world, game.replayer->GameOptions(FindAssetDir()));
        game.replayer->InstallInput();
    } else if (game.recorder) {
        // After the scene, as the program and the replay install theirs.
        BuildGame(world, game.options);
        auto pointer = std::make_unique<PointerEvents>();
        game.pointer = pointer.get();
        Input::Of(world).EmplaceSource<RecordingSource>(std::move(pointer), *game.recorder);
    } else {
        game.pointer = &Input::Of(world).EmplaceSource<PointerEvents>();
        BuildGame(world, game.options);
    }
    InstallInspector(world, *game.display, game.times);

    game.lastFrame = emscripten_get_now();
    // The browser drives the frames.
    emscripten_set_main_loop_arg(Frame, &game, 0, false);
}

}  // namespace
}  // namespace isle

int main(int argc, char** argv) {
    using namespace isle;
    std::string error;
    auto parsed = ParseCommandLine(argc, argv, error);
    // The game lives as long as the page, even one that could not start.
    BrowserGame* game = new BrowserGame();
    if (!parsed) {
        log::Warn("Ignoring the page's options: " + error);
    } else {
        game->options = *parsed;
    }
    for (auto& category : game->options.logCategories) log::EnableCategory(category);
    web::MountPersistentFolder("/data", [game](bool) { StartGame(*game); });
    // Reading the stored files in leaves the page idle: open the picture
    // meanwhile (unless the mount failed at once and the game started).
    if (!game->started) OpenDisplay(*game);
    // The runtime stays up after main returns: the frames come from the browser.
    return 0;
}
