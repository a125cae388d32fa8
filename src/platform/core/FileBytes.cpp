/*
 * Both functions hold one binary stdio stream for the length of the call and report failure
 * through the return value.
 */
#include "platform/core/FileBytes.h"

#include <cstdio>
#include <memory>

namespace isle {
namespace {

struct Closer {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, Closer>;

}  // namespace

std::optional<std::string> ReadFileBytes(const std::filesystem::path& file) {
    File f(std::fopen(file.c_str(), "rb"));
    if (!f) return std::nullopt;
    std::string bytes;
    char buffer[16384];
    for (;;) {
        const size_t n = std::fread(buffer, 1, sizeof buffer, f.get());
        bytes.append(buffer, n);
        // A short read means end of file or an error, which ferror tells apart below. A file of
        // exactly 16384 bytes takes a second pass that reads 0.
        if (n < sizeof buffer) break;
    }
    if (std::ferror(f.get())) return std::nullopt;
    return bytes;
}

bool WriteFileBytes(const std::filesystem::path& file, std::string_view bytes) {
    std::FILE* f = std::fopen(file.c_str(), "wb");
    if (!f) return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // fclose comes first so that it runs even after a short write; its flush can fail too.
    return (std::fclose(f) == 0) && written;
}

}  // namespace isle
