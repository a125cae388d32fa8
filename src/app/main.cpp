// islefall: the game's entry point. It reads the command line, opens the
// saved data, the window and the sound device, builds the start-up scene and
// runs it: in a window, headless (a fixed frame step, for tests and
// simulations) or off-screen for one screenshot.

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/CommandLine.h"
#include "app/GameSetup.h"
#include "app/Recording.h"
#include "app/Replay.h"
#include "app/RunModes.h"
#include "app/Version.h"
#include "app/sim/Simulation.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

#if ISLEFALL_HAS_VIEW
#include "app/GameDisplay.h"
#endif
#if ISLEFALL_HAS_AUDIO
#include "app/DeviceAudio.h"
#endif

namespace {

using namespace isle;

volatile std::sig_atomic_t g_stop = 0;
void OnSignal(int) { g_stop = 1; }

enum class Mode { Headless, Window, Screenshot };

bool HaveDisplay() {
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (w && *w);
}

std::string FindOnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    size_t start = 0;
    while (start <= dirs.size()) {
        size_t end = dirs.find(':', start);
        if (end == std::string::npos) end = dirs.size();
        const std::string candidate = dirs.substr(start, end - start) + "/" + program;
        if (end > start && access(candidate.c_str(), X_OK) == 0) return candidate;
        start = end + 1;
    }
    return {};
}

// A screenshot needs a GL context, so without a display the program runs
// itself again inside a private X server. Returns only on failure.
int RerunUnderXvfb(int argc, char** argv, const Options& options) {
    if (std::getenv("ISLEFALL_UNDER_XVFB")) {
        log::Error("--screenshot: xvfb-run started, but still no display");
        return 1;
    }
    const std::string xvfb = FindOnPath("xvfb-run");
    if (xvfb.empty()) {
        log::Error("--screenshot needs a display: set DISPLAY, or install xvfb-run (package xvfb) to have one made");
        return 1;
    }
    std::error_code ec;
    // Resolved now: inside xvfb-run, /proc/self/exe would name its shell.
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) {
        log::Error("--screenshot: cannot find this program's own file to run it under xvfb-run");
        return 1;
    }
    setenv("ISLEFALL_UNDER_XVFB", "1", 1);
    const int w = std::max(options.width, 720), h = std::max(options.height, 1280);
    std::vector<std::string> args = {xvfb, "-a", "-s", "-screen 0 " + std::to_string(w) + "x" + std::to_string(h) + "x24",
                                     self.string()};
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    std::vector<char*> raw;
    for (std::string& a : args) raw.push_back(a.data());
    raw.push_back(nullptr);
    execv(xvfb.c_str(), raw.data());
    log::Error("--screenshot: could not start " + xvfb);
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    std::string error;
    auto parsed = ParseCommandLine(argc, argv, error);
    if (!parsed) {
        std::fprintf(stderr, "islefall: %s\n%s", error.c_str(), UsageText());
        return 2;
    }
    if (parsed->help) {
        std::fputs(UsageText(), stdout);
        return 0;
    }
    if (parsed->version) {
        std::printf("islefall %s\n", kProgramVersion);
        return 0;
    }
    // Without content the game would play an empty round and exit as if all
    // went well; a program copied away from its content stops here instead.
    std::vector<std::filesystem::path> looked;
    const auto assets = LocateAssetDir(parsed->assetDir, looked);
    if (!assets) {
        std::string places;
        for (const auto& dir : looked) places += (places.empty() ? "" : ", ") + dir.string();
        log::Error("No content folder (one with a Maps folder in it) found; looked in " + places +
                   ". Name it with --assets DIR");
        return 1;
    }
    parsed->assetDir = *assets;
    const Options options = *parsed;
    for (auto& category : options.logCategories) log::EnableCategory(category);
    // Before any world exists: the simulation forks a process per round.
    if (options.simulate) return sim::RunSimulation(options);
    const StopRequested stop = [] { return g_stop != 0; };
    if (!options.replay.empty()) {
        std::signal(SIGINT, OnSignal);
        std::signal(SIGTERM, OnSignal);
        return RunReplay(options, stop);
    }

    Mode mode = !options.screenshot.empty() ? Mode::Screenshot : options.headless ? Mode::Headless : Mode::Window;
    if (mode == Mode::Screenshot && !HaveDisplay()) return RerunUnderXvfb(argc, argv, options);
    if (mode == Mode::Window && !HaveDisplay()) {
        log::Info("No display found: running headless");
        mode = Mode::Headless;
    }

    // From here a stop signal ends the run at the next frame's end, with the
    // saved data flushed; before, nothing would be lost by dying at once.
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
#if ISLEFALL_HAS_AUDIO
    std::unique_ptr<DeviceAudio> audio;  // outlives the world's sound sources
#endif
    std::unique_ptr<Recorder> recorder;  // outlives the world's event sink
    World world;
    SetUpWorld(world, options, options.dataDir.empty() ? DefaultDataDir() : options.dataDir);
    if (options.safeArea) world.safeInsets() = *options.safeArea;

#if ISLEFALL_HAS_VIEW
    std::unique_ptr<GameDisplay> display;  // goes before the world
    if (mode != Mode::Headless) {
        GameDisplayOptions d;
        if (options.width > 0) d.windowSize = {options.width, options.height};
        if (mode == Mode::Screenshot) d.offscreenSize = d.windowSize;
        d.safeArea = options.safeArea;
        display = GameDisplay::Open(world, d, error);
        if (!display && mode == Mode::Screenshot) {
            log::Error("--screenshot: " + error);
            return 1;
        }
        if (!display) {
            log::Warn("No window (" + error + "): running headless");
            mode = Mode::Headless;
        }
    }
#else
    if (mode == Mode::Screenshot) {
        log::Error("--screenshot: this build has no renderer");
        return 1;
    }
    if (mode == Mode::Window) log::Info("This build has no window: running headless");
    mode = Mode::Headless;
#endif

    if (!options.record.empty()) {
        recorder = Recorder::Open(options.record, error);
        if (!recorder) {
            log::Error("--record: " + error);
            return 1;
        }
        // The saved data, seed and screen are set; the scene is not built yet.
        recorder->Start(world, options);
    }
    EventLog::Sink sink = mode == Mode::Headless || options.events ? EventLog::StdoutSink() : EventLog::Sink();
    if (recorder)
        world.events().SetSink([print = std::move(sink), rec = recorder.get()](const std::string& line) {
            if (print) print(line);
            rec->Output(line);
        });
    else if (sink)
        world.events().SetSink(std::move(sink));
#if ISLEFALL_HAS_AUDIO
    if (mode == Mode::Window) {
        audio = std::make_unique<DeviceAudio>(AudioDevice::Open(AudioBackend::System));
        world.SetAudio(audio.get());
    }
#endif

    BuildGame(world, options);

    int status = 0;
    switch (mode) {
        case Mode::Headless: status = RunHeadless(world, options, stop, recorder.get()); break;
#if ISLEFALL_HAS_VIEW
        case Mode::Window:
#if ISLEFALL_HAS_AUDIO
            status = RunWindowed(world, *display, *audio, options, stop, recorder.get());
#else
            status = RunWindowed(world, *display, world.silentAudio(), options, stop, recorder.get());
#endif
            break;
        case Mode::Screenshot: status = RunScreenshot(world, *display, options); break;
#else
        default: break;
#endif
    }
    world.Quit();  // flushes the saved data
    // After the quit, whose event lines belong to the run too.
    if (recorder && !recorder->Finish(true)) status = 1;
    return status;
}
