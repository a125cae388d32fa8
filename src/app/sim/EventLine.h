#pragma once
// Reading the game's event lines (platform/core/EventLog.h) back. A line that
// is not a JSON object, or a field of another type than expected, reads as
// missing: a summary counts what it can rather than giving up on a round
// because one line was cut short or a field changed.

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace isle::sim {

inline std::optional<nlohmann::json> ParseEventLine(std::string_view line) {
    nlohmann::json j = nlohmann::json::parse(line, nullptr, /*allow_exceptions=*/false);
    if (!j.is_object()) return std::nullopt;
    return j;
}

inline std::string EventName(const nlohmann::json& e) {
    auto it = e.find("event");
    return it != e.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// The field as a string; nullopt when missing, null or not a string.
inline std::optional<std::string> TextField(const nlohmann::json& e, const char* key) {
    auto it = e.find(key);
    if (it == e.end() || !it->is_string()) return std::nullopt;
    return it->get<std::string>();
}

inline std::optional<double> NumberField(const nlohmann::json& e, const char* key) {
    auto it = e.find(key);
    if (it == e.end() || !it->is_number()) return std::nullopt;
    return it->get<double>();
}

// [x, y, z] (or [x, z]): the first `n` numbers of an array field.
template <size_t N>
std::optional<std::array<double, N>> NumbersField(const nlohmann::json& e, const char* key) {
    auto it = e.find(key);
    if (it == e.end() || !it->is_array() || it->size() < N) return std::nullopt;
    std::array<double, N> out{};
    for (size_t i = 0; i < N; ++i) {
        if (!(*it)[i].is_number()) return std::nullopt;
        out[i] = (*it)[i].get<double>();
    }
    return out;
}

}  // namespace isle::sim
