#include "platform/prefs/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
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
    std::filesystem::path file = target;
    std::error_code ec;
    if (std::filesystem::is_symlink(target, ec)) {
        file = std::filesystem::canonical(target, ec);
        if (ec) return target.string() + " is a symbolic link that leads nowhere (" + ec.message() + ")";
    }
    const std::filesystem::path tmp = AtomicTempPath(file);
    struct stat st {};
    if (::lstat(tmp.c_str(), &st) == 0 && S_ISLNK(st.st_mode))
        return "refused to write through the symbolic link " + tmp.string() + "; remove it to let saves through";
    // A temp file left by a crashed save is stale. It is unlinked rather than
    // truncated, so that a hard link planted there keeps its contents, and
    // O_EXCL then creates a fresh file or fails: it never follows a link.
    if (::unlink(tmp.c_str()) != 0 && errno != ENOENT && errno != EISDIR && errno != EPERM)
        return Describe("cannot remove the stale", tmp, errno);
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) return Describe("cannot create", tmp, errno);

    std::string error;
    if (!WriteAll(fd, bytes)) error = Describe("cannot write", tmp, errno);
    // Without the fsync a crash soon after the rename can leave an empty file
    // under the final name on common file systems.
    else if (::fsync(fd) != 0) error = Describe("cannot flush", tmp, errno);
    if (::close(fd) != 0 && error.empty()) error = Describe("cannot close", tmp, errno);

    if (error.empty() && ::rename(tmp.c_str(), file.c_str()) != 0)
        error = Describe("cannot rename over", file, errno);
    if (!error.empty()) {
        std::error_code ignored;
        std::filesystem::remove(tmp, ignored);
        return error;
    }

    // Make the rename itself durable. Some file systems (the browser's among
    // them) cannot sync a directory; the data is written either way.
    std::filesystem::path dir = file.parent_path();
    if (dir.empty()) dir = ".";
    int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return {};
}

}  // namespace isle
