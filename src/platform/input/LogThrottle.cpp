/*
 * Limits warnings per kind by frame count, keeping for each kind the last frame written and the
 * number held back.
 */
#include "platform/input/LogThrottle.h"

#include "platform/core/Log.h"

namespace isle {

bool LogThrottle::Warn(std::string_view kind, int64_t frame, std::string_view text) {
    auto it = entries_.find(kind);
    if (it == entries_.end()) it = entries_.emplace(std::string(kind), Entry{}).first;
    Entry& e = it->second;
    // With an interval of 300, a line written at frame 10 blocks its kind through frame 309.
    if (e.logged && frame - e.lastFrame < interval_) {
        ++e.suppressed;
        return false;
    }
    std::string line(text);
    if (e.suppressed > 0) line += " (" + std::to_string(e.suppressed) + " more like it since the last report)";
    log::Warn(line);
    e.logged = true;
    e.lastFrame = frame;
    e.suppressed = 0;
    return true;
}

}  // namespace isle
