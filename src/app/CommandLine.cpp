/*
 * Turns argv into an Options value and works out where saved data and game content live.
 * ParseCommandLine reads the arguments left to right, checking each value on its own as it goes,
 * and leaves rules between options to two checks that run once the loop has seen everything, so
 * the order of options doesn't matter. The first mistake ends parsing with nullopt and one
 * sentence in the error string. The folder lookups are separate from parsing: they read
 * environment variables and the disk, and LocateAssetDir reports the folders it tried through a
 * list that its caller passes in.
 */
#include "app/CommandLine.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <system_error>

#include "platform/content/Resources.h"
#include "services/QVManager.h"

namespace isle {

// One string literal in static storage, so the caller must not free it. The defaults it quotes are
// plain text: 3 seconds repeats kScreenshotSeconds and 540x1170 repeats the window size in
// GameDisplayOptions, so a change there has to be made here by hand.
const char* UsageText() {
    return "Usage: islefall [options]\n"
           "  --headless        run without a window, GPU or sound (automatic without a display)\n"
           "  --autoplay        press the menus' buttons by itself: Play, then Next or Retry\n"
           "  --seconds S       stop after S seconds of game time\n"
           "  --seed N          seed the random generator, so a run can be replayed\n"
           "  --level L         store L as the saved level before the game starts\n"
           "  --data-dir DIR    where saved data lives (default $XDG_DATA_HOME/islefall)\n"
           "  --assets DIR      the game's content folder (default: found beside the program)\n"
           "  --log CATEGORY    turn on a debug log on stderr: loader (the resource loader's own lines)\n"
           "                    or resources (every file the engine reads); may be given twice\n"
           "  --trace           add a `figures` event line every second: every figure's place, goal and stock\n"
           "  --events          print the event lines on stdout with a window too (headless runs always do)\n"
           "  --screenshot FILE render off-screen, write FILE (PNG) after --seconds (default 3) and exit;\n"
           "                    without a display it runs itself under xvfb-run when that exists\n"
           "  --stage MOMENT    a second into each round, set up a moment for a picture: aim (a finger\n"
           "                    held and pulled on the right half) or anvil (the anvil's menu open)\n"
           "  --size WxH        the screenshot's (or window's) size in pixels (default 540x1170)\n"
           "  --safe-area T,R,B,L  take that many pixels at the top, right, bottom and left edges as\n"
           "                    covered by a phone's notch and home indicator: the buttons keep clear\n"
           "  --simulate N      play N rounds with an idle player, seeds --seed (default 1) onwards, each\n"
           "                    in its own process; print one JSON line per round and a summary table\n"
           "                    (--seconds: each round's time limit, default 180; --level: the island)\n"
           "  --jobs J          with --simulate: J rounds at a time (default: one per core)\n"
           "  --report FILE     with --simulate: also write an HTML page with charts to FILE\n"
           "  --report-round K  with --simulate: the round (from 0) whose map the page draws (default 0)\n"
           "  --record FILE     write the run (version, options, saved data, every input event with its\n"
           "                    frame, the event lines) to FILE, for --replay\n"
           "  --replay FILE     play a recording back headless, print its event lines and check them\n"
           "                    against the recorded ones (only --assets, --log and --headless go with it)\n"
           "  --version         print the version and exit\n"
           "  --help            print this text and exit\n"
           "Headless runs print one JSON object per line for each game event on stdout.\n";
}

namespace {

// A finite decimal number and nothing else: strtod also reads "nan", "inf"
// and numbers past the double range (as inf), which no option can use; a time
// limit of nan would never be reached.
bool ParseNumber(std::string_view text, double& out) {
    // strtod needs a terminated string, which a string_view does not promise, hence the copy.
    std::string s(text);
    char* end = nullptr;
    // strtod sets errno on a range error but does not clear it on success, so an ERANGE left by an
    // earlier call would otherwise refuse a good number.
    errno = 0;
    out = std::strtod(s.c_str(), &end);
    // The end pointer must have reached the terminator: "5s" stops at the s and is refused, while
    // "1e3" passes as 1000. Empty text needs its own test, because there the end pointer already
    // stands on the terminator. Note that out is written even when the result is false.
    return !s.empty() && end && *end == '\0' && errno != ERANGE && std::isfinite(out);
}

// The range is tested before the cast because converting a double that does not fit an int is
// undefined; 1e9 lies below the largest 32-bit int. The round trip through int then drops
// fractions: 2.5 becomes 2, which differs from 2.5.
bool IsWholeNumber(double n, double lowest) { return n >= lowest && n <= 1e9 && n == double(int(n)); }

// The options that only a simulation reads, and the ones it cannot honour.
bool CheckSimulationOptions(const Options& o, std::string& error) {
    // Both branches return, so everything after this block may dereference o.simulate.
    if (!o.simulate) {
        // The optionals are tested for presence, not value, so even an explicit --report-round 0
        // is refused without --simulate.
        if (o.jobs || !o.report.empty() || o.reportRound) {
            error = "--jobs, --report and --report-round only go with --simulate";
            return false;
        }
        return true;
    }
    // Rounds count from 0, so with --simulate 5 the last valid round is 4 and 5 is refused.
    if (o.reportRound && *o.reportRound >= *o.simulate) {
        error = "--report-round " + std::to_string(*o.reportRound) + " is not one of the " +
                std::to_string(*o.simulate) + " rounds (they count from 0)";
        return false;
    }
    // The parser accepts 0 seconds for other runs, so the stricter limit has to be applied here.
    // An absent --seconds passes.
    if (o.seconds && *o.seconds <= 0) {
        error = "--simulate needs a time limit above 0 seconds";
        return false;
    }
    if (!o.screenshot.empty()) {
        error = "--simulate runs without a window, so it cannot take a --screenshot";
        return false;
    }
    if (!o.dataDir.empty()) {
        error = "--simulate gives every round a fresh data folder of its own, so it takes no --data-dir";
        return false;
    }
    return true;
}

// A replay takes the options that shape the run from its recording.
bool CheckRecordingOptions(const Options& o, std::string& error) {
    if (!o.replay.empty()) {
        // Optionals count as soon as they are given, so --seed 0 is refused too. Testing width
        // alone covers --size, since the parser sets width and height together and both are at
        // least 16.
        if (o.seed || o.level || o.autoplay || o.trace || o.seconds || !o.record.empty() || o.simulate ||
            !o.screenshot.empty() || !o.dataDir.empty() || o.width || o.safeArea) {
            error = "--replay takes the run's options from the recording; only --assets, --log and --headless "
                    "go with it";
            return false;
        }
        return true;
    }
    // Reached only without --replay; the pair --record and --replay has already been refused
    // above.
    if (!o.record.empty() && (o.simulate || !o.screenshot.empty())) {
        error = "--record records a headless or windowed run, not a --simulate or a --screenshot";
        return false;
    }
    return true;
}

}  // namespace

std::optional<Options> ParseCommandLine(int argc, char** argv, std::string& error) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        std::string_view a = argv[i];
        // Fetches the argument after the current option and moves i onto it, so the loop's own
        // increment then steps past both. It takes that argument whatever it looks like, which
        // lets "--seconds -1" reach the range check instead of failing as an unknown option. With
        // nothing left it fills in error, and the caller only has to return nullopt.
        auto value = [&](const char* what) -> std::optional<std::string_view> {
            if (i + 1 >= argc) {
                error = std::string(a) + " needs " + what;
                return std::nullopt;
            }
            return std::string_view(argv[++i]);
        };
        // Scratch for whichever numeric option this argument turns out to be; it reaches Options
        // only after its checks pass.
        double n = 0;
        if (a == "--help" || a == "-h") {
            // Parsing goes on after --help and --version, so a mistake in a later argument still
            // makes the whole call fail.
            o.help = true;
        } else if (a == "--version") {
            o.version = true;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--autoplay") {
            o.autoplay = true;
        } else if (a == "--trace") {
            o.trace = true;
        } else if (a == "--events") {
            o.events = true;
        } else if (a == "--seconds") {
            auto v = value("a number of seconds");
            if (!v) return std::nullopt;
            // Zero and fractions are fine here: "0.5" gives half a second.
            if (!ParseNumber(*v, n) || n < 0) {
                error = "--seconds needs a number of seconds from 0, not '" + std::string(*v) + "'";
                return std::nullopt;
            }
            o.seconds = n;
        } else if (a == "--seed") {
            auto v = value("a number");
            if (!v) return std::nullopt;
            // 2^64 and above do not fit the seed (and converting them would be undefined).
            if (!ParseNumber(*v, n) || n < 0 || n >= 0x1p64 || n != double(uint64_t(n))) {
                error = "--seed needs a whole number, not '" + std::string(*v) + "'";
                return std::nullopt;
            }
            o.seed = uint64_t(n);
        } else if (a == "--level") {
            auto v = value("a level number");
            if (!v) return std::nullopt;
            // The bounds come before the cast to int for the same reason as in IsWholeNumber, with
            // a lower ceiling of one million.
            if (!ParseNumber(*v, n) || n < 1 || n > 1e6 || n != double(int(n))) {
                error = "--level needs a whole number from 1, not '" + std::string(*v) + "'";
                return std::nullopt;
            }
            o.level = int(n);
        } else if (a == "--data-dir") {
            auto v = value("a folder");
            if (!v) return std::nullopt;
            o.dataDir = std::string(*v);
        } else if (a == "--assets") {
            auto v = value("a folder");
            if (!v) return std::nullopt;
            o.assetDir = std::string(*v);
        } else if (a == "--log") {
            auto v = value("a category");
            if (!v) return std::nullopt;
            if (*v != QVManager::kLoaderLogCategory && *v != Resources::kLogCategory) {
                error = "--log knows the categories " + std::string(QVManager::kLoaderLogCategory) + " and " +
                        Resources::kLogCategory + ", not '" + std::string(*v) + "'";
                return std::nullopt;
            }
            // Each --log adds an entry, unlike the options with a single value, where the last one
            // given wins.
            o.logCategories.emplace_back(*v);
        } else if (a == "--screenshot") {
            auto v = value("a file name");
            if (!v) return std::nullopt;
            o.screenshot = std::string(*v);
        } else if (a == "--stage") {
            auto v = value("a moment: aim or anvil");
            if (!v) return std::nullopt;
            if (*v == "aim") {
                o.stage = StagedMoment::Aim;
            } else if (*v == "anvil") {
                o.stage = StagedMoment::Anvil;
            } else {
                error = "--stage knows the moments aim and anvil, not '" + std::string(*v) + "'";
                return std::nullopt;
            }
        } else if (a == "--size") {
            auto v = value("a size such as 720x1280");
            if (!v) return std::nullopt;
            int w = 0, h = 0;
            char tail = 0;
            // The extra %c catches trailing text: "720x1280" fills two fields and passes,
            // "720x1280p" fills three and is refused, and "720" fills one.
            if (std::sscanf(std::string(*v).c_str(), "%dx%d%c", &w, &h, &tail) != 2 || w < 16 || h < 16 || w > 8192 ||
                h > 8192) {
                error = "--size needs WIDTHxHEIGHT in pixels (16 to 8192 each), not '" + std::string(*v) + "'";
                return std::nullopt;
            }
            o.width = w;
            o.height = h;
        } else if (a == "--safe-area") {
            auto v = value("four pixel counts such as 140,0,100,0");
            if (!v) return std::nullopt;
            float t = 0, r = 0, b = 0, l = 0;
            char tail = 0;
            auto fits = [](float x) { return x >= 0 && x <= 4096; };  // also false for NaN
            // Same trailing-character trick as for --size: exactly four fields must be filled, so
            // "1,2,3" and "1,2,3,4px" both fail.
            if (std::sscanf(std::string(*v).c_str(), "%f,%f,%f,%f%c", &t, &r, &b, &l, &tail) != 4 || !fits(t) ||
                !fits(r) || !fits(b) || !fits(l)) {
                error = "--safe-area needs TOP,RIGHT,BOTTOM,LEFT in pixels (0 to 4096 each), not '" +
                        std::string(*v) + "'";
                return std::nullopt;
            }
            // The option lists the edges clockwise from the top, but SafeInsets declares them in
            // another order, so they are assigned by name: "140,0,100,0" gives top 140 and bottom
            // 100.
            o.safeArea = SafeInsets{.left = l, .right = r, .top = t, .bottom = b};
        } else if (a == "--record" || a == "--replay") {
            // Both options take one file name; the conditional below picks the field that receives
            // it.
            auto v = value("a file name");
            if (!v) return std::nullopt;
            (a == "--record" ? o.record : o.replay) = std::string(*v);
        } else if (a == "--simulate") {
            auto v = value("a number of rounds");
            if (!v) return std::nullopt;
            if (!ParseNumber(*v, n) || !IsWholeNumber(n, 1)) {
                error = "--simulate needs a number of rounds from 1, not '" + std::string(*v) + "'";
                return std::nullopt;
            }
            o.simulate = int(n);
        } else if (a == "--jobs") {
            auto v = value("a number of processes");
            if (!v) return std::nullopt;
            if (!ParseNumber(*v, n) || !IsWholeNumber(n, 1)) {
                error = "--jobs needs a number of processes from 1, not '" + std::string(*v) + "'";
                return std::nullopt;
            }
            o.jobs = int(n);
        } else if (a == "--report") {
            auto v = value("a file name");
            if (!v) return std::nullopt;
            o.report = std::string(*v);
        } else if (a == "--report-round") {
            auto v = value("a round number");
            if (!v) return std::nullopt;
            if (!ParseNumber(*v, n) || !IsWholeNumber(n, 0)) {
                error = "--report-round needs a round number from 0, not '" + std::string(*v) + "'";
                return std::nullopt;
            }
            o.reportRound = int(n);
        } else {
            error = "unknown option '" + std::string(a) + "'";
            return std::nullopt;
        }
    }
    // The simulation check goes first and decides the message when both would fail: --replay with
    // --jobs but no --simulate is reported as a --jobs mistake.
    if (!CheckSimulationOptions(o, error) || !CheckRecordingOptions(o, error)) return std::nullopt;
    return o;
}

// A variable that is set but empty counts as unset. With neither variable usable the result is a
// folder relative to the current directory.
std::filesystem::path DefaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "islefall";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "islefall";
    return std::filesystem::path(".islefall");
}

// Folders are appended to looked in the order tried, and entries already in it stay.
std::optional<std::filesystem::path> LocateAssetDir(const std::filesystem::path& given,
                                                    std::vector<std::filesystem::path>& looked) {
    namespace fs = std::filesystem;
    std::error_code ec;
    // Records the folder before testing it, so failures are listed too. The error_code overload
    // makes a missing or unreadable folder a plain false instead of an exception.
    auto holdsMaps = [&](const fs::path& dir) {
        looked.push_back(dir);
        return fs::is_directory(dir / "Maps", ec);
    };
    fs::path chosen = given;
    // The environment variable is used only when given is empty, so --assets wins over it.
    if (const char* env = std::getenv("ISLEFALL_ASSETS"); chosen.empty() && env && *env) chosen = env;
    if (!chosen.empty()) {
        // An explicit choice without Maps/ ends the search, so a mistyped folder is not silently
        // replaced by another copy of the content.
        if (holdsMaps(chosen)) return chosen;
        return std::nullopt;
    }
    if (holdsMaps("assets")) return fs::path("assets");
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    // ec must be read before the loop, since each holdsMaps call overwrites it. For
    // /usr/bin/islefall the walk tries /usr/bin and then /usr, where share/islefall/assets matches
    // an installed copy. The root folder itself is not tried.
    if (!ec)
        for (fs::path dir = exe.parent_path(); !dir.empty() && dir != dir.root_path(); dir = dir.parent_path()) {
            if (holdsMaps(dir / "assets")) return dir / "assets";
            if (holdsMaps(dir / "share" / "islefall" / "assets")) return dir / "share" / "islefall" / "assets";
        }
    return std::nullopt;
}

std::filesystem::path FindAssetDir() {
    std::vector<std::filesystem::path> looked;
    // With no folder given, ISLEFALL_ASSETS still applies; if it names a folder without Maps/, the
    // result is "assets", not that folder.
    return LocateAssetDir({}, looked).value_or("assets");
}

}  // namespace isle
