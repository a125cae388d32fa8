#pragma once
// Decoded pictures (icons, generated textures, screenshots) and their PNG form.
// Pixels are 8-bit RGBA, rows from the top of the picture down, as in the file;
// a framebuffer read back from the GPU is bottom-up and must be flipped first.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace isle {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // width * height * 4 bytes
    std::string name;                // where it came from, for messages
};

// Any PNG (grey, palette, RGB, with or without alpha, 8 or 16 bits) comes out
// as 8-bit RGBA. A corrupt or truncated file gives nullopt and one error line
// naming `nameForErrors`.
std::optional<Image> DecodePng(std::span<const std::uint8_t> bytes, std::string_view nameForErrors);

// The image as PNG bytes; nullopt and one error line when its size and pixel
// buffer disagree.
std::optional<std::vector<std::uint8_t>> EncodePng(const Image& image);

// Encodes and writes the file (not atomically: for screenshots and generated
// icons, which are written once). False with one error line on failure.
bool WritePng(const Image& image, const std::filesystem::path& file);

}  // namespace isle
