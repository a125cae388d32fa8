/*
 * Builds column-vector matrices for Apply to run points through; in a product the right-hand
 * factor acts first, so Translate(t) * Scale(s) scales, then moves.
 */
#include "platform/ui/UiGeometry.h"

#include <cmath>

#include <glm/trigonometric.hpp>

namespace isle::ui2d {

glm::mat3 Translate(glm::vec2 t) {
    glm::mat3 m(1.0f);
    m[2] = glm::vec3(t, 1.0f);
    return m;
}

// Rotate(90) sends (1, 0) to about (0, 1).
glm::mat3 Rotate(float degrees) {
    const float r = glm::radians(degrees);
    const float c = std::cos(r), s = std::sin(r);
    glm::mat3 m(1.0f);
    m[0] = glm::vec3(c, s, 0.0f);
    m[1] = glm::vec3(-s, c, 0.0f);
    return m;
}

glm::mat3 Scale(glm::vec2 s) {
    glm::mat3 m(1.0f);
    m[0][0] = s.x;
    m[1][1] = s.y;
    return m;
}

glm::vec2 Apply(const glm::mat3& m, glm::vec2 p) { return glm::vec2(m * glm::vec3(p, 1.0f)); }

}  // namespace isle::ui2d
