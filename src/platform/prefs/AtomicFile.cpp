#include "platform/prefs/AtomicFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace isle {
namespace {

std::string Describe(const char* step, const std::filesystem::path& path, int err) {
    return std::string(step) + " " + path.string() + ": " + std::strerror(err);
}

// Writes everything, retrying short writes and interrupted calls.
bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

}  // namespace

std::filesystem::path AtomicTempPath(const std::filesystem::path& target) {
    std::filesystem::path tmp = target;
    tmp += ".tmp";
    return tmp;
}

std::string WriteFileAtomically(const std::filesystem::path& target, std::string_view bytes) {
    const std::filesystem::path tmp = AtomicTempPath(target);
    // O_EXCL is not used: a temp file left by a crashed save is stale and may be replaced.
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return Describe("cannot create", tmp, errno);

    std::string error;
    if (!WriteAll(fd, bytes)) error = Describe("cannot write", tmp, errno);
    // Without the fsync a crash soon after the rename can leave an empty file
    // under the final name on common file systems.
    else if (::fsync(fd) != 0) error = Describe("cannot flush", tmp, errno);
    if (::close(fd) != 0 && error.empty()) error = Describe("cannot close", tmp, errno);

    if (error.empty() && ::rename(tmp.c_str(), target.c_str()) != 0)
        error = Describe("cannot rename over", target, errno);
    if (!error.empty()) {
        std::error_code ignored;
        std::filesystem::remove(tmp, ignored);
        return error;
    }

    // Make the rename itself durable. Some file systems (the browser's among
    // them) cannot sync a directory; the data is written either way.
    std::filesystem::path dir = target.parent_path();
    if (dir.empty()) dir = ".";
    int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return {};
}

}  // namespace isle
