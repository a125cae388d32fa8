#pragma once
// Plain 2D geometry of the UI: rectangles and affine maps in homogeneous
// 3x3 matrices (column vectors, like the rest of glm). Angles in degrees,
// counter-clockwise with y up.

#include <array>

#include <glm/mat3x3.hpp>
#include <glm/vec2.hpp>

namespace isle {

struct UiRect {
    glm::vec2 min{0.0f};
    glm::vec2 size{0.0f};
    glm::vec2 max() const { return min + size; }
    glm::vec2 center() const { return min + size * 0.5f; }
    // Inclusive of the edges, so a tap on a widget's border hits it.
    bool Contains(glm::vec2 p) const { return p.x >= min.x && p.y >= min.y && p.x <= min.x + size.x && p.y <= min.y + size.y; }
    friend bool operator==(const UiRect&, const UiRect&) = default;
};

// Lower-left, upper-left, upper-right, lower-right.
using UiQuad = std::array<glm::vec2, 4>;

namespace ui2d {
glm::mat3 Translate(glm::vec2 t);
glm::mat3 Rotate(float degrees);
glm::mat3 Scale(glm::vec2 s);
glm::vec2 Apply(const glm::mat3& m, glm::vec2 p);
}  // namespace ui2d

}  // namespace isle
