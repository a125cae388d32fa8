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
//
// A `target` that is a symbolic link keeps its link: the file it points to is
// the one replaced, with its temp file beside it (a player who linked the file
// into a synced folder keeps the link). A link that leads nowhere is an error.
// Nothing is ever written through a link at the temp path: that is an error
// too, and the link and whatever it points to stay as they were.
std::string WriteFileAtomically(const std::filesystem::path& target, std::string_view bytes);

// The temp path WriteFileAtomically uses for `target`.
std::filesystem::path AtomicTempPath(const std::filesystem::path& target);

}  // namespace isle
