#pragma once
// RenderFrame: everything the renderer draws in one frame, as plain data.
// The engine fills one per frame from its scene and passes it to
// Renderer::Render; the renderer keeps nothing of it afterwards except the
// GPU copy of the block world's meshes. Defaults give a sunny day at sea.
//
// Conventions: world units are metres in a LEFT-HANDED frame (x right, y up,
// z forward); a camera with identity rotation looks along +z with +x on its
// right. Angles are degrees. Screen (UI) pixels have their origin at the
// LOWER-LEFT corner of the framebuffer with y up.

#include <array>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/render/RenderTypes.h"

namespace isle::render {

class BlockWorldMesh;

struct CameraDesc {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};  // identity: looking along +z
    float fovYDegrees = 60.0f;                    // vertical field of view
    float nearPlane = 0.1f;
    float farPlane = 300.0f;
};

struct LightingDesc {
    glm::vec3 sunDirection{-0.35f, -0.85f, 0.40f};  // the way the light travels (need not be unit)
    glm::vec3 sunColour{0.74f, 0.70f, 0.62f};
    glm::vec3 skyAmbient{0.44f, 0.48f, 0.56f};      // ambient from above
    glm::vec3 groundAmbient{0.36f, 0.33f, 0.30f};   // ambient from below
    glm::vec3 skyTop{0.26f, 0.55f, 0.95f};
    glm::vec3 skyHorizon{0.74f, 0.88f, 1.00f};
    glm::vec3 fogColour{0.74f, 0.88f, 1.00f};       // usually the horizon colour
    float fogStart = 60.0f;                         // metres from the camera
    float fogEnd = 220.0f;
};

// An endless sea plane (drawn around the camera) with gentle animated waves.
struct SeaDesc {
    bool enabled = true;
    float level = -0.05f;  // height of the water surface
    glm::vec3 shallow{0.20f, 0.70f, 0.80f};
    glm::vec3 deep{0.05f, 0.32f, 0.58f};
};

// One instance of an uploaded mesh. Opaque items of the same mesh are drawn
// in one instanced call; transparent ones after them, back to front, with
// blending and without writing depth.
struct DrawItem {
    MeshId mesh;
    glm::mat4 model{1.0f};
    glm::vec4 tint{1.0f};   // rgb multiplies tint-masked vertex colours; a is opacity
    glm::vec4 flash{0.0f};  // rgb mixed over the whole item by a (hit flashes)
    bool transparent = false;
    // Colours for the mesh's palette slots (MeshData::paletteSlots); an entry
    // with a > 0.5 replaces its slot's colours, others leave the mesh's own.
    std::array<glm::vec4, 4> palette{};
};

// A soft dark disc lying on the ground (y up) under a figure.
struct BlobShadow {
    glm::vec3 position{0.0f};  // on the ground surface
    float radius = 0.5f;
    float strength = 0.45f;    // darkness at the centre, 0..1
};

// A camera-facing particle.
struct Particle {
    glm::vec3 position{0.0f};
    float size = 0.1f;         // edge length in metres
    glm::vec4 colour{1.0f};
    bool square = false;       // hard-edged bit (break debris) instead of a soft puff
};

enum class LabelSizing : uint8_t {
    ScreenPixels,  // `size` is the line height in framebuffer pixels at any distance
    WorldUnits,    // `size` is the line height in metres: shrinks with distance
};

// Text at a world position, always facing the camera (names above heads,
// "+1 Kill"). Hidden behind blocks unless `alwaysOnTop`.
struct WorldLabel {
    glm::vec3 position{0.0f};  // anchor: the bottom centre of the text block
    std::string text;          // markup as for UiItem::text
    float size = 24.0f;
    LabelSizing sizing = LabelSizing::ScreenPixels;
    glm::vec4 colour{1.0f};
    glm::vec4 outline{0.0f, 0.0f, 0.0f, 0.8f};  // alpha 0: none
    bool alwaysOnTop = false;
};

// A 2D element in screen pixels: a quad (solid or textured) or a text. The
// UI list is drawn in order, later items over earlier ones.
struct UiItem {
    enum class Kind : uint8_t { Quad, Text };
    Kind kind = Kind::Quad;
    glm::vec2 position{0.0f};        // lower-left corner of the rectangle, pixels
    glm::vec2 size{0.0f};            // rectangle size; texts align inside it
    glm::vec2 pivot{0.5f};           // rotation centre, as a fraction of the size
    float rotationDegrees = 0.0f;    // counter-clockwise
    glm::vec4 colour{1.0f};          // quad colour (multiplies the texture) or text colour
    // Quad only.
    TextureId texture;               // none: solid colour
    glm::vec4 uvRect{0.0f, 0.0f, 1.0f, 1.0f};  // u0, v0, u1, v1; v = 0 is the image's top row
    // Text only. Markup: "<b>" and "</b>" switch bold runs on and off, "\n"
    // breaks lines; anything else is literal.
    std::string text;
    float fontSize = 32.0f;          // line height in pixels
    HAlign hAlign = HAlign::Left;
    VAlign vAlign = VAlign::Top;
    bool bold = false;               // the whole text bold
    glm::vec4 outline{0.0f};         // text outline colour, alpha 0: none
    // Nonzero: a name for `text` that its maker never gives another text, so
    // that two items with one textId hold the same text without comparing
    // them (a UI shows the same words frame after frame). Zero: none.
    uint64_t textId = 0;

    static UiItem Quad(glm::vec2 position, glm::vec2 size, glm::vec4 colour, TextureId texture = {});
    static UiItem Text(glm::vec2 position, glm::vec2 size, std::string text, float fontSize,
                       glm::vec4 colour = glm::vec4(1.0f), HAlign h = HAlign::Left, VAlign v = VAlign::Top);
};

struct RenderFrame {
    CameraDesc camera;
    LightingDesc lighting;
    SeaDesc sea;
    float time = 0.0f;                         // seconds, animates water and glints
    BlockWorldMesh* blocks = nullptr;          // optional; Render re-meshes its dirty chunks
    // Optional: blocks drawn see-through over everything opaque (what stands
    // between the camera and someone it must not hide), at one opacity. Their
    // cells should be empty in `blocks`, so that what lies behind is drawn.
    BlockWorldMesh* seeThroughBlocks = nullptr;
    float seeThroughOpacity = 0.3f;
    std::vector<DrawItem> items;
    // Transparent items fade out between these distances from the camera
    // (per vertex): see-through things are cues for what is near, and far off
    // their thin parts would only shimmer. Meshes meant to fade smoothly keep
    // their vertices a few metres apart.
    float seeThroughFadeStart = 30.0f;
    float seeThroughFadeEnd = 50.0f;
    std::vector<BlobShadow> shadows;
    std::vector<Particle> particles;
    std::vector<WorldLabel> labels;
    std::vector<UiItem> ui;
};

inline UiItem UiItem::Quad(glm::vec2 position, glm::vec2 size, glm::vec4 colour, TextureId texture) {
    UiItem item;
    item.kind = Kind::Quad;
    item.position = position;
    item.size = size;
    item.colour = colour;
    item.texture = texture;
    return item;
}

inline UiItem UiItem::Text(glm::vec2 position, glm::vec2 size, std::string text, float fontSize,
                           glm::vec4 colour, HAlign h, VAlign v) {
    UiItem item;
    item.kind = Kind::Text;
    item.position = position;
    item.size = size;
    item.text = std::move(text);
    item.fontSize = fontSize;
    item.colour = colour;
    item.hAlign = h;
    item.vAlign = v;
    return item;
}

}  // namespace isle::render
