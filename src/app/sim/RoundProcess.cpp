#include "app/sim/RoundProcess.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

#include <unistd.h>

#include "app/GameSetup.h"
#include "app/sim/EventLine.h"
#include "app/sim/TempFolder.h"
#include "platform/core/World.h"

namespace isle::sim {
namespace {

volatile std::sig_atomic_t g_stop = 0;
void OnSignal(int) { g_stop = 1; }

bool WriteAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        const ssize_t n = write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= size_t(n);
    }
    return true;
}

// What the round's lines have said so far.
struct Watch {
    std::optional<double> playingSince;
    bool ended = false;
    bool linesLost = false;

    void See(const std::string& line) {
        // Only two kinds of line matter here; the cheap test spares parsing
        // the long trace lines.
        const bool state = line.find("\"event\":\"state\"") != std::string::npos;
        if (!state && line.find("\"event\":\"round_end\"") == std::string::npos) return;
        const auto e = ParseEventLine(line);
        if (!e) return;
        if (EventName(*e) == "round_end") ended = true;
        if (state && !playingSince && TextField(*e, "state") == "Playing")
            playingSince = NumberField(*e, "t").value_or(0);
    }
};

}  // namespace

int PlayRound(const RoundSetup& round, const Options& base, const std::filesystem::path& dataDir, int lineFd) {
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    // A parent that stops reading shows as a failed write, not as SIGPIPE,
    // so that the data folder is still removed.
    std::signal(SIGPIPE, SIG_IGN);

    const std::optional<TempFolder> data = TempFolder::Make(dataDir);
    if (!data) {
        std::fprintf(stderr, "islefall: cannot make the data folder %s\n", dataDir.c_str());
        return kRoundSetupFailed;
    }
    Options options = base;
    options.headless = true;
    options.autoplay = true;
    options.trace = true;
    options.seed = round.seed;
    options.level = round.level;
    options.dataDir = data->path();

    // The process ends right after the round: the world is never torn down,
    // which would only cost time (the data folder goes anyway).
    World& world = *new World;
    SetUpWorld(world, options, data->path());
    Watch watch;
    world.events().SetSink([&watch, lineFd](const std::string& line) {
        if (watch.linesLost) return;
        watch.See(line);
        const std::string text = line + '\n';
        if (!WriteAll(lineFd, text.data(), text.size())) watch.linesLost = true;
    });
    BuildGame(world, options);

    constexpr float kFrame = 1.0f / 60.0f;  // the headless step
    while (!watch.ended) {
        if (g_stop) return kRoundInterrupted;
        if (watch.linesLost) return kRoundLinesLost;
        if (world.quitRequested()) return kRoundQuit;
        const double now = world.time().time;
        if (watch.playingSince && now - *watch.playingSince >= round.timeLimit) break;
        if (!watch.playingSince && now > kLongestStart) return kRoundNeverPlayed;
        world.Frame(kFrame);
    }
    return kRoundPlayed;
}

std::string DescribeRoundExit(int code) {
    switch (code) {
        case kRoundPlayed: return "played";
        case kRoundSetupFailed: return "could not be set up";
        case kRoundNeverPlayed:
            return "never reached play within " + std::to_string(int(kLongestStart)) + " s of game time";
        case kRoundQuit: return "the game quit before the round ended";
        case kRoundInterrupted: return "interrupted";
        case kRoundLinesLost: return "its event lines could not be passed on";
        default: return "exited with status " + std::to_string(code);
    }
}

}  // namespace isle::sim
