#pragma once
// The on-disk form of the preference store: one JSON document with a format
// marker, a version and one small object per key naming the value's kind.
// Pure text in, text out: the store owns the files, this owns the shape.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace isle::prefs {

// A key holds exactly one of these kinds at a time.
using Value = std::variant<std::int32_t, float, std::string>;
using ValueMap = std::map<std::string, Value, std::less<>>;

inline constexpr const char* kFormatMarker = "islefall-prefs";
inline constexpr int kFormatVersion = 1;

// Keys and string values must be valid UTF-8: JSON cannot carry anything else,
// so the store refuses such strings at the setter instead of failing at save.
bool IsValidUtf8(std::string_view text);

// Human-readable JSON, keys sorted, floats written so they read back bit for
// bit (non-finite floats as the strings "nan", "inf" and "-inf").
std::string Encode(const ValueMap& values);

struct DecodeResult {
    ValueMap values;
    // Set when the document as a whole is unusable; `values` is then empty.
    std::optional<std::string> fileError;
    // Entries that were dropped because their own shape was wrong; the rest of
    // the document was still used. `firstEntryError` describes the first one.
    int badEntries = 0;
    std::string firstEntryError;
};

DecodeResult Decode(std::string_view text);

}  // namespace isle::prefs
