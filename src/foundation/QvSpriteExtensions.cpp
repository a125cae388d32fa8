/*
 * Copies a sprite's pixels into a texture of its own, so the copy shares no image with the source.
 */
#include "foundation/QvSpriteExtensions.h"

#include "foundation/QvTextureExtensions.h"
#include "platform/core/Log.h"

namespace isle {

Sprite QvSpriteExtensions::Duplicate(const Sprite& that) {
    if (!that.texture) {
        log::Error("QvSpriteExtensions::Duplicate: the sprite has no texture; an empty sprite is returned");
        return {};
    }
    auto texture = std::make_shared<const Image>(QvTextureExtensions::Duplicate(*that.texture));
    Sprite copy;
    copy.rect = {0, 0, float(texture->width), float(texture->height)};
    copy.pivot = {0.5f, 0.5f};
    // Moved last, since the rectangle above still reads its size.
    copy.texture = std::move(texture);
    return copy;
}

}  // namespace isle
