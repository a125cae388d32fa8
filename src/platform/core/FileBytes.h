#pragma once
// Whole-file reads and writes through the C library's stdio rather than
// iostreams: a program that uses only these links no iostream or locale code
// at all, which is a sixteenth of the web page's program. Files are bytes:
// no newline translation, no encoding.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace isle {

// The file's bytes, or nullopt when it cannot be opened or read whole.
std::optional<std::string> ReadFileBytes(const std::filesystem::path& file);
// Replaces the file's content with `bytes` (creating it); false when it could
// not be written whole. Not atomic: saved data has its own safe writer.
bool WriteFileBytes(const std::filesystem::path& file, std::string_view bytes);

}  // namespace isle
