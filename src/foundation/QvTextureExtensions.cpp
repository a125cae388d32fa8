/*
 * Copies a picture and makes the copy's buffer agree with its size at four bytes a pixel, logging
 * any mismatch.
 */
#include "foundation/QvTextureExtensions.h"

#include <algorithm>
#include <string>

#include "platform/core/Log.h"

namespace isle {

Image QvTextureExtensions::Duplicate(const Image& that) {
    Image copy = that;
    // A negative side counts as 0, so the casts below cannot wrap: -2 by 8 gives an empty 0 by 8
    // copy.
    int width = std::max(0, that.width), height = std::max(0, that.height);
    size_t expected = size_t(width) * size_t(height) * 4;
    if (copy.rgba.size() != expected || width != that.width || height != that.height) {
        log::Error("QvTextureExtensions::Duplicate: picture '" + that.name + "' is " + std::to_string(that.width) +
                   " x " + std::to_string(that.height) + " but holds " + std::to_string(that.rgba.size()) +
                   " bytes; the copy's pixels are fitted to its size");
        copy.width = width;
        copy.height = height;
        copy.rgba.resize(expected, 0);
    }
    return copy;
}

}  // namespace isle
