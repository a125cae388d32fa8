#pragma once
// A folder that is removed, with everything in it, when this object goes.
// A simulation keeps all its rounds' data folders in one of these, so that
// even a round killed before it could tidy up leaves nothing behind.

#include <filesystem>
#include <optional>
#include <string>

namespace isle::sim {

class TempFolder {
public:
    // A new folder with a unique name made from `prefix` under the system's
    // temporary folder ($TMPDIR); nullopt when none can be made.
    static std::optional<TempFolder> MakeUnique(const std::string& prefix);
    // Makes `path` (and its parents) now.
    static std::optional<TempFolder> Make(const std::filesystem::path& path);

    TempFolder(TempFolder&& other) noexcept : path_(std::move(other.path_)) { other.path_.clear(); }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    TempFolder& operator=(TempFolder&&) = delete;
    ~TempFolder();

    const std::filesystem::path& path() const { return path_; }

private:
    explicit TempFolder(std::filesystem::path path) : path_(std::move(path)) {}
    std::filesystem::path path_;
};

}  // namespace isle::sim
