/*
 * Makes a folder on disk and ties its removal to the object's lifetime.
 */
#include "app/sim/TempFolder.h"

#include <cstdlib>
#include <system_error>

namespace isle::sim {

std::optional<TempFolder> TempFolder::MakeUnique(const std::string& prefix) {
    std::error_code ec;
    std::filesystem::path base = std::filesystem::temp_directory_path(ec);
    if (ec) base = "/tmp";
    // mkdtemp overwrites the six X's in place, so pattern holds the real path afterwards.
    std::string pattern = (base / (prefix + "XXXXXX")).string();
    if (!mkdtemp(pattern.data())) return std::nullopt;
    return TempFolder(pattern);
}

std::optional<TempFolder> TempFolder::Make(const std::filesystem::path& path) {
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    if (ec) return std::nullopt;
    return TempFolder(path);
}

TempFolder::~TempFolder() {
    std::error_code ec;
    // A moved-from object has an empty path and removes nothing.
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
}

}  // namespace isle::sim
