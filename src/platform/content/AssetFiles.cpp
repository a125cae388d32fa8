#include "platform/content/AssetFiles.h"

#include <algorithm>
#include <iterator>
#include <system_error>

#include "platform/core/FileBytes.h"
#include "platform/core/Log.h"

namespace isle {
namespace fs = std::filesystem;
namespace {

// Control characters in a refused path are shown escaped, so that the log
// line stays one readable line.
std::string Printable(std::string_view text) {
    static const char* kHex = "0123456789abcdef";
    std::string out;
    for (char ch : text) {
        auto c = static_cast<unsigned char>(ch);
        if (c < 0x20 || c == 0x7f) {
            out += "\\x";
            out += kHex[c >> 4];
            out += kHex[c & 15];
        } else {
            out += ch;
        }
    }
    return out;
}

// Empty when `segment` is a usable file or folder name, else why not.
const char* SegmentProblem(std::string_view segment) {
    if (segment.empty()) return "it has an empty segment";
    if (segment == "." || segment == "..") return "it has a '.' or '..' segment";
    for (char ch : segment) {
        auto c = static_cast<unsigned char>(ch);
        if (ch == '\\') return "it contains a backslash";
        if (c < 0x20 || c == 0x7f) return "it contains a control character";
    }
    return "";
}

const char* PathProblem(std::string_view path, bool emptyIsRoot) {
    if (path.empty()) return emptyIsRoot ? "" : "it is empty";
    if (path.front() == '/') return "it is absolute";
    while (true) {
        size_t slash = path.find('/');
        if (const char* why = SegmentProblem(path.substr(0, slash)); *why) return why;
        if (slash == std::string_view::npos) return "";
        path.remove_prefix(slash + 1);
    }
}

// "json", ".json" -> ".json"; "" -> "" (the bare name). Nullopt when the
// extension itself could change the folder or hide a control character.
std::optional<std::string> Suffix(std::string_view extension) {
    if (!extension.empty() && extension.front() == '.') extension.remove_prefix(1);
    if (extension.empty()) return std::string();
    if (extension.find('/') != std::string_view::npos || *SegmentProblem(extension)) return std::nullopt;
    return "." + std::string(extension);
}

std::optional<std::vector<std::string>> Suffixes(std::span<const std::string_view> extensions,
                                                 std::string_view forPath) {
    std::vector<std::string> out;
    for (auto ext : extensions) {
        auto suffix = Suffix(ext);
        if (!suffix) {
            log::Error("assets: refused extension \"" + Printable(ext) + "\" for \"" + Printable(forPath) + "\"");
            return std::nullopt;
        }
        out.push_back(std::move(*suffix));
    }
    return out;
}

bool Refuse(std::string_view path, std::string_view why) {
    log::Error("assets: refused logical path \"" + Printable(path) + "\": " + std::string(why));
    return false;
}

std::string Tried(std::span<const std::string_view> extensions) {
    std::string out;
    for (auto ext : extensions) out += (out.empty() ? "" : ", ") + std::string(ext.empty() ? "(none)" : ext);
    return out;
}

}  // namespace

AssetFiles::AssetFiles(fs::path root) : root_(std::move(root)) {}

// Paths here are the root joined with a checked logical path (no "." or
// ".." segments), so only a symlink below the root can lead out of it. Most
// trees have none: one lstat per segment settles those, where canonicalising
// reads every link of the whole absolute path (in the browser's in-memory
// file system that was a tenth of the page's start-up). A path through a
// symlink gets the full check. The root is canonicalised on every such check
// rather than once, so an asset root that is itself a symlink, or that
// appears after construction, still works.
bool AssetFiles::InsideRoot(const fs::path& path) const {
    std::error_code ec;
    const fs::path relative = path.lexically_relative(root_);
    bool throughLink = relative.empty() || *relative.begin() == "..";
    fs::path walked = root_;
    for (auto it = relative.begin(); !throughLink && it != relative.end(); ++it) {
        walked /= *it;
        throughLink = fs::is_symlink(fs::symlink_status(walked, ec)) || ec;
    }
    if (!throughLink) return true;
    fs::path root = fs::weakly_canonical(fs::absolute(root_, ec), ec);
    if (ec) return false;
    fs::path target = fs::canonical(path, ec);
    if (ec) return false;
    auto [r, t] = std::mismatch(root.begin(), root.end(), target.begin(), target.end());
    // weakly_canonical may leave a trailing empty element for a root written with a slash.
    return r == root.end() || (std::next(r) == root.end() && r->empty());
}

std::optional<fs::path> AssetFiles::Resolve(std::string_view logicalPath,
                                            std::span<const std::string_view> extensions) const {
    bool refused = false;
    return Lookup(logicalPath, extensions, refused);
}

std::optional<fs::path> AssetFiles::Lookup(std::string_view logicalPath, std::span<const std::string_view> extensions,
                                           bool& refused) const {
    refused = true;
    if (const char* why = PathProblem(logicalPath, false); *why) {
        Refuse(logicalPath, why);
        return std::nullopt;
    }
    auto suffixes = Suffixes(extensions, logicalPath);
    if (!suffixes) return std::nullopt;
    for (const auto& suffix : *suffixes) {
        fs::path candidate = root_ / (std::string(logicalPath) + suffix);
        std::error_code ec;
        if (!fs::is_regular_file(candidate, ec)) continue;
        if (!InsideRoot(candidate)) {
            Refuse(logicalPath, "it leads outside the asset folder " + root_.string() + " through a symlink");
            return std::nullopt;
        }
        refused = false;
        return candidate;
    }
    refused = false;
    return std::nullopt;
}

std::optional<std::string> AssetFiles::ReadText(std::string_view logicalPath,
                                                std::span<const std::string_view> extensions) const {
    bool refused = false;
    auto file = Lookup(logicalPath, extensions, refused);
    if (!file) {
        // A refused path has been logged already; only "not there" is new.
        if (!refused)
            log::Error("assets: no file for \"" + std::string(logicalPath) + "\" under " + root_.string() +
                       " (extensions tried: " + Tried(extensions) + ")");
        return std::nullopt;
    }
    auto text = ReadFileBytes(*file);
    if (!text) log::Error("assets: cannot read " + file->string() + " (for \"" + std::string(logicalPath) + "\")");
    return text;
}

std::optional<std::vector<std::uint8_t>> AssetFiles::ReadBytes(std::string_view logicalPath,
                                                               std::span<const std::string_view> extensions) const {
    auto text = ReadText(logicalPath, extensions);
    if (!text) return std::nullopt;
    return std::vector<std::uint8_t>(text->begin(), text->end());
}

std::vector<std::string> AssetFiles::ListFolder(std::string_view logicalFolder,
                                                std::span<const std::string_view> extensions) const {
    std::vector<std::string> found;
    if (const char* why = PathProblem(logicalFolder, true); *why) {
        Refuse(logicalFolder, why);
        return found;
    }
    auto suffixes = Suffixes(extensions, logicalFolder);
    if (!suffixes) return found;
    const fs::path folder = logicalFolder.empty() ? root_ : root_ / std::string(logicalFolder);
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) return found;
    if (!InsideRoot(folder)) {
        Refuse(logicalFolder, "it leads outside the asset folder " + root_.string() + " through a symlink");
        return found;
    }
    const std::string prefix = logicalFolder.empty() ? std::string() : std::string(logicalFolder) + "/";
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        for (const auto& suffix : *suffixes) {
            if (name.size() <= suffix.size() || !name.ends_with(suffix)) continue;
            std::string stem = name.substr(0, name.size() - suffix.size());
            std::error_code fileEc;
            if (*SegmentProblem(stem) || !fs::is_regular_file(it->path(), fileEc)) break;
            if (!InsideRoot(it->path())) {
                Refuse(prefix + stem, "it leads outside the asset folder " + root_.string() + " through a symlink");
                break;
            }
            found.push_back(prefix + stem);
            break;
        }
    }
    std::sort(found.begin(), found.end());
    found.erase(std::unique(found.begin(), found.end()), found.end());
    return found;
}

}  // namespace isle
