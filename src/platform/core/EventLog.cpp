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
    nlohmann::ordered_json line = nlohmann::ordered_json::object();
    // Milliseconds are plenty, and rounding keeps the lines short and stable.
    line["t"] = std::round(gameTime * 1000.0) / 1000.0;
    line["event"] = event;
    if (fields.is_object())
        for (auto it = fields.begin(); it != fields.end(); ++it) line[it.key()] = it.value();
    std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    if (recording_) recorded_.push_back(text);
    if (sink_) sink_(text);
}

}  // namespace isle
