#pragma once
// Replacing a file so that a crash or power cut at any moment leaves either
// the old contents or the new ones, never a mix or an empty file.

#include <filesystem>
#include <string>
#include <string_view>

namespace isle {

// Writes `bytes` to `<target>.tmp` beside `target`, flushes it to the disk and
// renames it over `target`. Returns an empty string on success, else what went
// wrong; on failure `target` is untouched and no temp file of ours is left.
std::string WriteFileAtomically(const std::filesystem::path& target, std::string_view bytes);

// The temp path WriteFileAtomically uses for `target`.
std::filesystem::path AtomicTempPath(const std::filesystem::path& target);

}  // namespace isle
