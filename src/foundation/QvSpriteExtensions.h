#pragma once
// A picture cut from a texture, and its copy that reads as a method of it.
// Sprite is the smallest form the interface needs until the UI widgets bring
// their own picture type: a shared texture, the pixel rectangle it covers and
// the pivot inside that rectangle.

#include <memory>

#include <glm/vec2.hpp>

#include "platform/content/Image.h"

namespace isle {

struct SpriteRect {
    float x = 0, y = 0;  // lower-left corner, in pixels of the texture
    float width = 0, height = 0;
};

struct Sprite {
    std::shared_ptr<const Image> texture;
    SpriteRect rect;
    glm::vec2 pivot{0.5f, 0.5f};  // 0..1 across the rectangle
};

struct QvSpriteExtensions {
    // A sprite over a pixel copy of the whole texture of `that`, covering the
    // full copy, pivot at the centre. A sprite without texture is logged and
    // gives an empty sprite.
    static Sprite Duplicate(const Sprite& that);
};

}  // namespace isle
