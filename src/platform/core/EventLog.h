#pragma once
// The machine-readable event log: one JSON object per line, each with the
// game time "t" and an "event" name, e.g.
//   {"t":0.0,"event":"state","state":"Home"}
// Headless runs write it to stdout for tests, soak runs and simulations; a
// windowed run discards it unless asked. Human-readable lines go to the debug
// log (stderr) instead.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace isle {

class EventLog {
public:
    using Sink = std::function<void(const std::string& line)>;

    // Where lines go; none (the default) drops them.
    void SetSink(Sink sink) { sink_ = std::move(sink); }
    static Sink StdoutSink();
    // Keeps the lines in memory as well (tests read them back).
    void SetRecording(bool on) { recording_ = on; }
    const std::vector<std::string>& Recorded() const { return recorded_; }

    // Writes {"t":time,"event":event, ...fields}. `fields` must be an object.
    void Emit(double gameTime, std::string_view event);
    void Emit(double gameTime, std::string_view event, const nlohmann::json& fields);

private:
    Sink sink_;
    bool recording_ = false;
    std::vector<std::string> recorded_;
};

}  // namespace isle
