#pragma once
// Keeps a repeated complaint to one log line per kind every `intervalFrames`
// frames; the next line that gets through says how many were held back. Input
// glitches come in bursts (a driver repeating a bad event every frame), and
// one clear line is worth more than thousands.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace isle {

class LogThrottle {
public:
    explicit LogThrottle(int64_t intervalFrames = 300) : interval_(intervalFrames) {}
    // Writes `text` as a warning unless a line of the same `kind` went out
    // less than the interval ago; returns whether it was written.
    bool Warn(std::string_view kind, int64_t frame, std::string_view text);

private:
    struct Entry {
        int64_t lastFrame = 0;
        int suppressed = 0;
        bool logged = false;
    };
    int64_t interval_;
    std::map<std::string, Entry, std::less<>> entries_;
};

}  // namespace isle
