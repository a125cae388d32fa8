#include "platform/content/Image.h"

#include <climits>
#include <fstream>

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

}  // namespace

std::optional<Image> DecodePng(std::span<const std::uint8_t> bytes, std::string_view nameForErrors) {
    const std::string name(nameForErrors);
    if (bytes.empty() || bytes.size() > size_t(INT_MAX)) {
        log::Error("image: cannot decode " + name + ": " + (bytes.empty() ? "the file is empty" : "the file is too large"));
        return std::nullopt;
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
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(png->data()), std::streamsize(png->size()));
    out.close();
    if (!out) {
        log::Error("image: cannot write " + file.string() + " (for " + image.name + ")");
        return false;
    }
    return true;
}

}  // namespace isle
