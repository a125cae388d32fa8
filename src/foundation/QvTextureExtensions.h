#pragma once
// Picture copies that read as a method of the picture.

#include "platform/content/Image.h"

namespace isle {

struct QvTextureExtensions {
    // A new picture of the same size holding a copy of the pixels of `that`.
    // A pixel buffer that disagrees with the size is logged and the copy's
    // buffer is cut or zero-padded to match the size.
    static Image Duplicate(const Image& that);
};

}  // namespace isle
