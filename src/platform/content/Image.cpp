#include "platform/content/Image.h"

#include <climits>
#include <cstring>

#include "platform/core/FileBytes.h"
#include "platform/core/Log.h"

// The stb implementations live in this file only. Decoding and encoding work
// on memory, so their stdio file functions are left out.
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#define STBI_FAILURE_USERMSG
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#pragma GCC diagnostic ignored "-Wunused-but-set-variable"
#include <stb_image.h>
#include <stb_image_write.h>
#pragma GCC diagnostic pop

namespace isle {
namespace {

bool SizeMatches(const Image& image) {
    if (image.width <= 0 || image.height <= 0) return false;
    // The product is checked in 64 bits: a bad width must not wrap into a "match".
    auto bytes = std::uint64_t(image.width) * std::uint64_t(image.height) * 4u;
    return bytes <= INT_MAX && bytes == image.rgba.size();
}

std::uint32_t ReadBigEndian32(const std::uint8_t* p) {
    return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | std::uint32_t(p[3]);
}

// The chunks are walked before stb_image sees them, for two of its habits:
// - it gathers the IDAT chunks into a buffer it allocates at the first chunk
//   with data, and copies every chunk in, so an empty first chunk is copied
//   into a null pointer (undefined even for no bytes). Empty IDAT chunks
//   carry nothing, so they are left out;
// - it grows that buffer to a chunk's declared length before it looks for
//   the bytes, so a 100-byte file claiming a 2 GB chunk takes 2 GB. A chunk
//   that claims more than the file holds, or a file cut inside a chunk's
//   framing before IEND, is refused here instead.
// Fills `out` only when something was left out; returns what is wrong, or
// nothing.
std::string WalkChunks(std::span<const std::uint8_t> bytes, std::vector<std::uint8_t>& out) {
    constexpr size_t kSignature = 8, kFraming = 12;  // length, type, CRC
    size_t at = kSignature, copiedTo = 0;
    bool dropped = false;
    while (at < bytes.size()) {
        if (bytes.size() - at < kFraming)
            return "the file is cut short inside the chunk at byte " + std::to_string(at);
        const std::uint32_t length = ReadBigEndian32(&bytes[at]);
        const char* type = reinterpret_cast<const char*>(&bytes[at + 4]);
        if (length > bytes.size() - at - kFraming)
            return "the chunk at byte " + std::to_string(at) + " claims " + std::to_string(length) +
                   " bytes, the file has " + std::to_string(bytes.size() - at - kFraming) + " left";
        if (length == 0 && std::memcmp(type, "IDAT", 4) == 0) {
            out.insert(out.end(), bytes.begin() + long(copiedTo), bytes.begin() + long(at));
            copiedTo = at + kFraming;
            dropped = true;
        }
        at += kFraming + length;
        if (std::memcmp(type, "IEND", 4) == 0) break;
    }
    if (dropped) out.insert(out.end(), bytes.begin() + long(copiedTo), bytes.end());
    return {};
}

}  // namespace

std::optional<Image> DecodePng(std::span<const std::uint8_t> bytes, std::string_view nameForErrors) {
    const std::string name(nameForErrors);
    if (bytes.empty() || bytes.size() > size_t(INT_MAX)) {
        log::Error("image: cannot decode " + name + ": " + (bytes.empty() ? "the file is empty" : "the file is too large"));
        return std::nullopt;
    }
    std::vector<std::uint8_t> cleaned;
    if (bytes.size() > 8 && std::memcmp(bytes.data(), "\x89PNG\r\n\x1a\n", 8) == 0) {
        if (std::string why = WalkChunks(bytes, cleaned); !why.empty()) {
            log::Error("image: cannot decode " + name + " as PNG: " + why);
            return std::nullopt;
        }
        if (!cleaned.empty()) bytes = cleaned;
    }
    int width = 0, height = 0, channels = 0;
    stbi_uc* pixels = stbi_load_from_memory(bytes.data(), int(bytes.size()), &width, &height, &channels, 4);
    if (!pixels) {
        log::Error("image: cannot decode " + name + " as PNG: " + stbi_failure_reason());
        return std::nullopt;
    }
    Image image{width, height, {}, name};
    image.rgba.assign(pixels, pixels + size_t(width) * size_t(height) * 4);
    stbi_image_free(pixels);
    return image;
}

std::optional<std::vector<std::uint8_t>> EncodePng(const Image& image) {
    if (!SizeMatches(image)) {
        log::Error("image: cannot encode " + image.name + ": " + std::to_string(image.width) + "x" +
                   std::to_string(image.height) + " does not match its " + std::to_string(image.rgba.size()) +
                   " bytes of RGBA");
        return std::nullopt;
    }
    std::vector<std::uint8_t> png;
    auto append = [](void* context, void* data, int size) {
        auto* out = static_cast<std::vector<std::uint8_t>*>(context);
        auto* first = static_cast<const std::uint8_t*>(data);
        out->insert(out->end(), first, first + size);
    };
    if (!stbi_write_png_to_func(append, &png, image.width, image.height, 4, image.rgba.data(), image.width * 4)) {
        log::Error("image: cannot encode " + image.name + " as PNG");
        return std::nullopt;
    }
    return png;
}

bool WritePng(const Image& image, const std::filesystem::path& file) {
    auto png = EncodePng(image);
    if (!png) return false;
    if (!WriteFileBytes(file, std::string_view(reinterpret_cast<const char*>(png->data()), png->size()))) {
        log::Error("image: cannot write " + file.string() + " (for " + image.name + ")");
        return false;
    }
    return true;
}

}  // namespace isle
