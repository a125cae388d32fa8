/*
 * Turns round counts into a bar or occasional plain lines, passed to the given write function.
 * Update stores the counts that Bar formats; on a terminal Clear and Redraw share the width of the
 * last bar.
 */
#include "app/sim/Progress.h"

#include <algorithm>

namespace isle::sim {

namespace {
constexpr int kBarWidth = 30;
}

// A total below 1 becomes 1, as it is a divisor later.
Progress::Progress(int total, bool terminal, Write write)
    : total_(std::max(1, total)), terminal_(terminal), write_(std::move(write)) {}

std::string Progress::Bar() const {
    // Rounds down: 7 of 20 rounds fill 10 of the 30 places.
    const int filled = done_ * kBarWidth / total_;
    return "simulating [" + std::string(size_t(filled), '#') + std::string(size_t(kBarWidth - filled), '.') + "] " +
           std::to_string(done_) + "/" + std::to_string(total_) + " rounds, " + std::to_string(running_) +
           " running";
}

void Progress::Update(int done, int running) {
    done_ = std::clamp(done, 0, total_);
    running_ = running;
    if (terminal_) {
        Redraw();
        return;
    }
    const int tenths = done_ * 10 / total_;
    // A jump across several tenths writes one line, not one for each.
    if (tenths > tenthsShown_) {
        tenthsShown_ = tenths;
        write_("simulated " + std::to_string(done_) + " of " + std::to_string(total_) + " rounds (" +
               std::to_string(done_ * 100 / total_) + " %)\n");
    }
}

void Progress::Clear() {
    if (!terminal_ || !shown_) return;
    write_("\r" + std::string(shownWidth_, ' ') + "\r");
    shown_ = false;
}

void Progress::Redraw() {
    if (!terminal_) return;
    // Padded to the last bar's width: "9 running" after "10 running" would
    // otherwise leave the old bar's last character behind.
    std::string bar = Bar();
    // Measured before padding, or the width could never shrink again.
    const size_t width = bar.size();
    if (width < shownWidth_) bar += std::string(shownWidth_ - width, ' ');
    write_("\r" + bar);
    shownWidth_ = width;
    shown_ = true;
}

void Progress::Finish() {
    if (terminal_ && shown_) write_("\n");
    shown_ = false;
}

}  // namespace isle::sim
