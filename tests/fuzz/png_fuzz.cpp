// The PNG decoder over any bytes: no crash, no read outside the buffer, and a
// decoded picture whose size and pixels agree and that encodes and decodes
// back to the same pixels.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>

#include "platform/content/Image.h"
#include "platform/core/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    isle::ScopedLogCapture quiet;
    const auto image = isle::DecodePng(std::span(data, size), "fuzz.png");
    if (!image) return 0;
    if (image->width <= 0 || image->height <= 0 ||
        image->rgba.size() != size_t(image->width) * size_t(image->height) * 4) {
        std::fprintf(stderr, "png: %dx%d with %zu bytes of RGBA\n", image->width, image->height, image->rgba.size());
        std::abort();
    }
    // Big pictures cost the encoder seconds; the round trip is checked on small ones.
    if (image->rgba.size() > (1u << 20)) return 0;
    const auto png = isle::EncodePng(*image);
    const auto back = png ? isle::DecodePng(*png, "fuzz-again.png") : std::nullopt;
    if (!back || back->width != image->width || back->height != image->height || back->rgba != image->rgba) {
        std::fprintf(stderr, "png: a decoded %dx%d picture does not survive encoding\n", image->width, image->height);
        std::abort();
    }
    return 0;
}
