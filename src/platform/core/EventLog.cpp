#include "platform/core/EventLog.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdio>

namespace isle {

EventLog::Sink EventLog::StdoutSink() {
    return [](const std::string& line) {
        std::fwrite(line.data(), 1, line.size(), stdout);
        std::fputc('\n', stdout);
        std::fflush(stdout);
    };
}

void EventLog::Emit(double gameTime, std::string_view event) { Emit(gameTime, event, nlohmann::json::object()); }

void EventLog::Emit(double gameTime, std::string_view event, const nlohmann::json& fields) {
    if (!sink_ && !recording_) return;
    // "t" and "event" open the line, then the fields in key order; a field
    // named "t" or "event" takes that place. Written piece by piece rather
    // than through an insertion-ordered JSON object, a second instantiation
    // of the JSON library that the web page would otherwise carry.
    const auto dump = [](const nlohmann::json& v) { return v.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace); };
    const bool object = fields.is_object();
    const auto given = [&](const char* key) { return object ? fields.find(key) : fields.end(); };
    const auto t = given("t"), name = given("event");
    // Milliseconds are plenty, and rounding keeps the lines short and stable.
    std::string text = "{\"t\":" + (t != fields.end() ? dump(*t) : dump(std::round(gameTime * 1000.0) / 1000.0));
    text += ",\"event\":" + (name != fields.end() ? dump(*name) : dump(event));
    if (object)
        for (auto it = fields.begin(); it != fields.end(); ++it) {
            if (it.key() == "t" || it.key() == "event") continue;
            text += "," + dump(it.key()) + ":" + dump(it.value());
        }
    text += "}";
    if (recording_) recorded_.push_back(text);
    if (sink_) sink_(text);
}

}  // namespace isle
