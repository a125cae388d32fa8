#pragma once
// The simulation's progress on stderr. On a terminal a bar redrawn in place;
// anywhere else (a CI log, a file) a plain line each time another tenth of
// the rounds is done, so that a log shows progress without a line per round.

#include <functional>
#include <string>

namespace isle::sim {

class Progress {
public:
    using Write = std::function<void(const std::string&)>;
    Progress(int total, bool terminal, Write write);

    void Update(int done, int running);
    // Takes the bar off the line before something else is written to the
    // same terminal, and puts it back after.
    void Clear();
    void Redraw();
    void Finish();

private:
    std::string Bar() const;

    int total_;
    bool terminal_;
    Write write_;
    int done_ = 0, running_ = 0;
    int tenthsShown_ = 0;
    bool shown_ = false;
    size_t shownWidth_ = 0;
};

}  // namespace isle::sim
