#include "platform/prefs/PrefsCodec.h"

#include <cfloat>
#include <cstdio>
#include <cstdlib>
#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

namespace isle::prefs {
namespace {

using nlohmann::json;

// Keys in messages are quoted and cut short: a log line should stay one line.
std::string QuoteKey(std::string_view key) {
    constexpr size_t kMax = 60;
    std::string out = "\"";
    for (size_t i = 0; i < key.size() && i < kMax; ++i) {
        unsigned char c = static_cast<unsigned char>(key[i]);
        out += (c < 0x20 || c == 0x7f) ? '?' : key[i];
    }
    if (key.size() > kMax) out += "...";
    return out + "\"";
}

json EncodeFloat(float f) {
    if (std::isnan(f)) return "nan";
    if (std::isinf(f)) return f > 0 ? "inf" : "-inf";
    // Written as the shortest decimal that reads back to the same float along
    // the reader's own path (text to double to float), so a player editing the
    // file sees 0.8 rather than 0.800000011920929. The JSON writer prints a
    // double in its shortest form, so that decimal reaches the file unchanged.
    for (int digits = 6; digits < 9; ++digits) {
        char text[32];
        std::snprintf(text, sizeof text, "%.*g", digits, double(f));
        double d = std::strtod(text, nullptr);
        if (std::fabs(d) <= double(FLT_MAX) && static_cast<float>(d) == f && std::signbit(d) == std::signbit(f))
            return d;
    }
    return static_cast<double>(f);  // 9 digits always suffice; the exact widening is the same value
}

// Returns an error description, or empty when `entry` held a usable value.
std::string DecodeEntry(const json& entry, Value& out) {
    if (!entry.is_object() || entry.size() != 1)
        return "expected an object with exactly one of \"int\", \"float\", \"string\"";
    const auto member = entry.begin();
    const std::string& kind = member.key();
    const json& v = member.value();
    if (kind == "int") {
        if (v.is_number_unsigned()) {
            auto u = v.get<std::uint64_t>();
            if (u > std::uint64_t(std::numeric_limits<std::int32_t>::max())) return "int out of 32-bit range";
            out = static_cast<std::int32_t>(u);
            return {};
        }
        if (v.is_number_integer()) {
            auto i = v.get<std::int64_t>();
            if (i < std::numeric_limits<std::int32_t>::min() || i > std::numeric_limits<std::int32_t>::max())
                return "int out of 32-bit range";
            out = static_cast<std::int32_t>(i);
            return {};
        }
        return "\"int\" is not an integer";
    }
    if (kind == "float") {
        if (v.is_number()) {
            double d = v.get<double>();
            // Converting an out-of-range double to float is undefined. Doubles
            // up to half a float step past FLT_MAX still name FLT_MAX (a hand
            // edit may write 3.40282e+38); anything larger is refused.
            constexpr double kRoundsToMax = 0x1.ffffffp127;
            if (!std::isfinite(d) || std::fabs(d) >= kRoundsToMax) return "float out of range";
            out = std::fabs(d) > double(FLT_MAX) ? (d > 0 ? FLT_MAX : -FLT_MAX)
                                                 : static_cast<float>(d);
            return {};
        }
        if (v.is_string()) {
            const auto& s = v.get_ref<const std::string&>();
            if (s == "nan") out = std::numeric_limits<float>::quiet_NaN();
            else if (s == "inf") out = std::numeric_limits<float>::infinity();
            else if (s == "-inf") out = -std::numeric_limits<float>::infinity();
            else return "\"float\" is a string other than nan, inf, -inf";
            return {};
        }
        return "\"float\" is not a number";
    }
    if (kind == "string") {
        if (!v.is_string()) return "\"string\" is not a string";
        out = v.get<std::string>();
        return {};
    }
    return "unknown kind \"" + kind + "\"";
}

}  // namespace

bool IsValidUtf8(std::string_view text) {
    size_t i = 0;
    while (i < text.size()) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        size_t extra;
        std::uint32_t cp;
        if (c < 0x80) { ++i; continue; }
        else if ((c & 0xE0) == 0xC0) { extra = 1; cp = c & 0x1F; }
        else if ((c & 0xF0) == 0xE0) { extra = 2; cp = c & 0x0F; }
        else if ((c & 0xF8) == 0xF0) { extra = 3; cp = c & 0x07; }
        else return false;
        if (i + extra >= text.size()) return false;  // truncated sequence
        for (size_t k = 1; k <= extra; ++k) {
            unsigned char cc = static_cast<unsigned char>(text[i + k]);
            if ((cc & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        // Overlong forms, surrogates and code points past U+10FFFF are not UTF-8.
        static constexpr std::uint32_t kMinForLength[] = {0, 0x80, 0x800, 0x10000};
        if (cp < kMinForLength[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += extra + 1;
    }
    return true;
}

std::string Encode(const ValueMap& values) {
    // The marker and version open the file for a human reader, then the
    // values in key order (the map's), laid out as the JSON writer's
    // two-space indent lays out an object. Written piece by piece rather
    // than through an insertion-ordered JSON object, a second instantiation
    // of the JSON library that the web page would otherwise carry; a save
    // stays linear in the key count. The store only admits valid UTF-8, so
    // "strict" cannot throw here.
    const auto dump = [](const json& v) { return v.dump(); };
    std::string out = "{\n  \"format\": " + dump(kFormatMarker) + ",\n  \"version\": " + dump(kFormatVersion) +
                      ",\n  \"values\": {";
    bool first = true;
    for (const auto& [key, value] : values) {
        out += first ? "\n    " : ",\n    ";
        first = false;
        out += dump(key) + ": {\n      ";
        if (const auto* i = std::get_if<std::int32_t>(&value)) out += "\"int\": " + dump(*i);
        else if (const auto* f = std::get_if<float>(&value)) out += "\"float\": " + dump(EncodeFloat(*f));
        else out += "\"string\": " + dump(std::get<std::string>(value));
        out += "\n    }";
    }
    out += values.empty() ? "}" : "\n  }";
    return out + "\n}\n";
}

DecodeResult Decode(std::string_view text) {
    DecodeResult result;
    json doc;
    try {
        doc = json::parse(text);
    } catch (const json::exception& e) {
        // Besides syntax errors the parser throws out_of_range for a number
        // past the double range (1e309): the file is as unusable either way.
        result.fileError = std::string("not valid JSON (") + e.what() + ")";
        return result;
    }
    if (!doc.is_object()) {
        result.fileError = "the top level is not an object";
        return result;
    }
    auto format = doc.find("format");
    if (format == doc.end() || !format->is_string() || *format != kFormatMarker) {
        result.fileError = std::string("\"format\" is not \"") + kFormatMarker + "\"";
        return result;
    }
    auto version = doc.find("version");
    if (version == doc.end() || !version->is_number_integer() || version->get<std::int64_t>() < 1) {
        result.fileError = "\"version\" is missing or not a positive integer";
        return result;
    }
    if (version->get<std::int64_t>() > kFormatVersion) {
        // A newer build wrote it; guessing at its meaning could lose progress silently.
        result.fileError = "\"version\" " + std::to_string(version->get<std::int64_t>()) +
                           " is newer than this build reads (" + std::to_string(kFormatVersion) + ")";
        return result;
    }
    auto values = doc.find("values");
    if (values == doc.end() || !values->is_object()) {
        result.fileError = "\"values\" is missing or not an object";
        return result;
    }
    for (const auto& [key, entry] : values->items()) {
        Value value;
        std::string error = DecodeEntry(entry, value);
        if (error.empty()) {
            result.values.emplace(key, std::move(value));
        } else if (result.badEntries++ == 0) {
            result.firstEntryError = "key " + QuoteKey(key) + ": " + error;
        }
    }
    return result;
}

}  // namespace isle::prefs
