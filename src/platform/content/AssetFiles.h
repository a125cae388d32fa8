#pragma once
// The game's content files under one root folder, addressed by logical path:
// "Maps/Map0" or "Sounds/Effects/Pop1" ('/'-separated, no extension) plus the
// extensions a caller accepts ("json", "wav"), tried in the order given.
//
// A logical path never leaves the root: absolute paths, "." and ".." segments,
// empty segments, backslashes and control characters are refused with one
// error line naming the path, and so are files or folders reached through a
// symlink that points outside the root. Knows nothing of engine objects; the
// resource cache is built on top. Cheap to copy; holds only paths.

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace isle {

class AssetFiles {
public:
    explicit AssetFiles(std::filesystem::path root);

    const std::filesystem::path& Root() const { return root_; }

    // The first regular file `root/logicalPath.ext` that exists, for each ext
    // in order ("" means the bare name; a leading dot is allowed). A missing
    // file is not an error here: nullopt without a log line.
    std::optional<std::filesystem::path> Resolve(std::string_view logicalPath,
                                                 std::span<const std::string_view> extensions) const;

    // Resolve, then read the whole file. A missing or unreadable file gives
    // nullopt and one error line naming the logical path.
    std::optional<std::string> ReadText(std::string_view logicalPath,
                                        std::span<const std::string_view> extensions) const;
    std::optional<std::vector<std::uint8_t>> ReadBytes(std::string_view logicalPath,
                                                       std::span<const std::string_view> extensions) const;

    // Logical paths (without extension) of the regular files directly in
    // `logicalFolder` ("" is the root) that end in one of the extensions,
    // sorted by byte order, each listed once. A missing folder gives an empty
    // list and no log line; names that are not valid logical segments are skipped.
    std::vector<std::string> ListFolder(std::string_view logicalFolder,
                                        std::span<const std::string_view> extensions) const;

    // The same with a braced list: Resolve("Maps/Map0", {"json"}).
    using Extensions = std::initializer_list<std::string_view>;
    std::optional<std::filesystem::path> Resolve(std::string_view logicalPath, Extensions extensions) const {
        return Resolve(logicalPath, Span(extensions));
    }
    std::optional<std::string> ReadText(std::string_view logicalPath, Extensions extensions) const {
        return ReadText(logicalPath, Span(extensions));
    }
    std::optional<std::vector<std::uint8_t>> ReadBytes(std::string_view logicalPath, Extensions extensions) const {
        return ReadBytes(logicalPath, Span(extensions));
    }
    std::vector<std::string> ListFolder(std::string_view logicalFolder, Extensions extensions) const {
        return ListFolder(logicalFolder, Span(extensions));
    }

private:
    static std::span<const std::string_view> Span(Extensions e) { return {e.begin(), e.size()}; }
    // Resolve, telling a refused path (already logged) from a missing file.
    std::optional<std::filesystem::path> Lookup(std::string_view logicalPath,
                                                std::span<const std::string_view> extensions, bool& refused) const;
    bool InsideRoot(const std::filesystem::path& path) const;

    std::filesystem::path root_;
};

}  // namespace isle
