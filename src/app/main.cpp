// islefall: the game's entry point. It reads the command line, opens the
// saved data, builds the start-up scene and runs the main loop, either
// headless (a fixed frame step, for tests and simulations) or in a window.

#include <csignal>
#include <cstdio>
#include <cstdlib>

#include "app/AutoPlay.h"
#include "app/CommandLine.h"
#include "flow/DataManager.h"
#include "flow/StartupScene.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/prefs/PreferenceStore.h"

#ifndef ISLEFALL_VERSION
#define ISLEFALL_VERSION "0.1.0"
#endif

namespace {

volatile std::sig_atomic_t g_stop = 0;
void OnSignal(int) { g_stop = 1; }

bool HaveDisplay() {
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (w && *w);
}

}  // namespace

int main(int argc, char** argv) {
    using namespace isle;
    std::string error;
    auto parsed = ParseCommandLine(argc, argv, error);
    if (!parsed) {
        std::fprintf(stderr, "islefall: %s\n%s", error.c_str(), UsageText());
        return 2;
    }
    Options options = *parsed;
    if (options.help) {
        std::fputs(UsageText(), stdout);
        return 0;
    }
    if (options.version) {
        std::printf("islefall %s\n", ISLEFALL_VERSION);
        return 0;
    }
    for (auto& category : options.logCategories) log::EnableCategory(category);

    bool headless = options.headless;
    if (!headless && !HaveDisplay()) {
        log::Info("No display found: running headless");
        headless = true;
    }
    if (!headless) {
        // The window and renderer are not part of this build yet.
        log::Info("This build has no window: running headless");
        headless = true;
    }

    World world;
    world.SetAssetRoot(options.assetDir.empty() ? FindAssetDir() : options.assetDir);
    std::filesystem::path dataDir = options.dataDir.empty() ? DefaultDataDir() : options.dataDir;
    world.SetPreferenceStore(std::make_unique<PreferenceStore>(PreferenceStore::Open(dataDir)));
    if (options.seed) world.random().Seed(*options.seed);
    if (headless) world.events().SetSink(EventLog::StdoutSink());
    if (options.level) {
        // Same key scheme as the game's own progress (key + version).
        world.prefs().SetInt(std::string(DataManager::LEVEL) + "1", *options.level);
        world.prefs().Save();
    }

    BuildStartupScene(world);
    if (options.autoplay) world.CreateObject("AutoPlay").AddComponent<AutoPlay>();

    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    const float step = 1.0f / 60.0f;
    while (!g_stop && !world.quitRequested()) {
        if (options.seconds && world.time().time >= *options.seconds) break;
        world.Frame(step);
    }
    world.Quit();
    return 0;
}
