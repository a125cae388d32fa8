#pragma once
// What the UI looks like this frame, as plain records for the renderer: no
// GPU, no fonts, no scene references that outlive the frame.
//
//   UiDrawList list;
//   list.Build(world);   // after LateUpdate, e.g. in a system's Render
//   for (const UiDrawLayer& layer : list.layers)
//       for (size_t i = layer.first; i < layer.first + layer.count; ++i) Draw(list.records[i]);
//
// Layers come in drawing order (Canvas.h), and records within a layer too:
// draw them in order, each over the ones before. A screen layer's records are
// in screen pixels, origin lower-left, y up. A world layer's records are in
// canvas units about the canvas's centre (x right, y up on the panel); the
// layer gives the panel's world position and rotation and the metres per unit,
// and the renderer turns the panel to face the camera.

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/ui/RichText.h"
#include "platform/ui/UiText.h"

namespace isle {

class World;
class GameObject;
struct Image;

struct UiDrawRecord {
    enum class Kind : uint8_t { Image, Text };
    Kind kind = Kind::Image;
    // The widget's rect before rotation: lower-left corner and size. The
    // renderer turns it by rotationDegrees (counter-clockwise) about `pivot`
    // (fractions of the size).
    glm::vec2 position{0.0f};
    glm::vec2 size{0.0f};
    glm::vec2 pivot{0.5f};
    float rotationDegrees = 0.0f;
    // The widget's colour times its button's tint (Button.h).
    glm::vec4 colour{1.0f};
    // Under a button that is not interactable.
    bool greyed = false;

    // Image: the picture (null: a plain rectangle of `colour`).
    std::shared_ptr<const Image> picture;

    // Text: the parsed lines (shared with the widget, never null for a text),
    // the line height in the layer's units, alignment inside the rect, and
    // whether every run is bold.
    std::shared_ptr<const std::vector<RichTextLine>> lines;
    float fontSize = 0.0f;
    TextAlign align = TextAlign::Left;
    TextVAlign verticalAlign = TextVAlign::Top;
    bool bold = false;
    glm::vec4 outline{0.0f};  // the text's ring (alpha 0: none), faded with the text

    // The widget's object, for tools and tests: valid during this frame only.
    const GameObject* object = nullptr;
};

struct UiDrawLayer {
    bool worldSpace = false;
    int32_t sortOrder = 0;
    size_t first = 0;  // its records: records[first, first + count)
    size_t count = 0;
    // World layers only: the panel's centre, its rotation, and metres per canvas unit.
    glm::vec3 worldPosition{0.0f};
    glm::quat worldRotation{1.0f, 0.0f, 0.0f, 0.0f};
    float metresPerUnit = 0.01f;
};

struct UiDrawList {
    std::vector<UiDrawLayer> layers;
    std::vector<UiDrawRecord> records;

    // Replaces the contents with the world's UI as it stands now (layouts
    // applied). A world without canvases gives an empty list.
    void Build(World& world);
};

}  // namespace isle
