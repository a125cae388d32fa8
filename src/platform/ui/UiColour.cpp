/*
 * Plain colour arithmetic without state, where ContrastRatio builds on RelativeLuminance.
 */
#include "platform/ui/UiColour.h"

#include <algorithm>
#include <cmath>

#include <glm/common.hpp>
#include <glm/geometric.hpp>

namespace isle {

glm::vec4 GreyedColour(glm::vec4 c) {
    const float grey = glm::dot(glm::vec3(c), glm::vec3(0.30f, 0.59f, 0.11f));
    // Pure red has grey 0.30, so its red becomes (0.2 + 0.24) * 0.8 = 0.352 and its green and blue
    // 0.192.
    return {glm::mix(glm::vec3(c), glm::vec3(grey), 0.8f) * 0.8f, c.a};
}

float RelativeLuminance(glm::vec3 srgb) {
    auto linear = [](float v) {
        // Out-of-range components are clamped, which keeps the luminance within 0 to 1.
        v = std::clamp(v, 0.0f, 1.0f);
        return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f);
    };
    return 0.2126f * linear(srgb.r) + 0.7152f * linear(srgb.g) + 0.0722f * linear(srgb.b);
}

float ContrastRatio(glm::vec3 a, glm::vec3 b) {
    const float la = RelativeLuminance(a), lb = RelativeLuminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

glm::vec3 Composite(glm::vec4 over, glm::vec3 under) { return glm::mix(under, glm::vec3(over), over.a); }

}  // namespace isle
