/*
 * Accumulates per-part offsets and rotations into a pose and blends two poses. Rotate and Move set
 * the part's mask bit, which Blend uses to skip parts neither side wrote. Name lookups share one
 * table indexed by enum value, so its order must match AnimPart.
 */
#include "platform/anim/Pose.h"

#include "platform/core/Transform.h"

namespace isle {

namespace {
constexpr std::array<std::string_view, kAnimPartCount> kPartNames = {
    "Body", "Head", "ArmL", "ArmR", "LegL", "LegR", "Bow",
    "LegFL", "LegFR", "LegBL", "LegBR",
    "WingL", "WingR", "Tail"};
}

std::string_view AnimPartName(AnimPart part) {
    int i = int(part);
    return i >= 0 && i < kAnimPartCount ? kPartNames[size_t(i)] : std::string_view{};
}

std::optional<AnimPart> AnimPartFromName(std::string_view name) {
    for (int i = 0; i < kAnimPartCount; ++i)
        if (kPartNames[size_t(i)] == name) return AnimPart(i);
    return std::nullopt;
}

void Pose::Rotate(AnimPart p, const glm::vec3& degrees) {
    auto i = size_t(p);
    // Right-multiplying turns the part about its already rotated axes, so the order of Rotate
    // calls matters.
    rotation[i] = rotation[i] * Transform::EulerToQuat(degrees);
    mask |= 1u << i;
}

void Pose::Move(AnimPart p, const glm::vec3& metres) {
    auto i = size_t(p);
    offset[i] += metres;
    mask |= 1u << i;
}

Pose Pose::Blend(const Pose& a, const Pose& b, float weight) {
    if (weight <= 0) return a;
    if (weight >= 1) return b;
    Pose out;
    out.mask = a.mask | b.mask;
    for (size_t i = 0; i < size_t(kAnimPartCount); ++i) {
        if (!((out.mask >> i) & 1u)) continue;
        // An unwritten side holds zero: 0.2 against nothing at weight 0.25 gives 0.15.
        out.offset[i] = glm::mix(a.offset[i], b.offset[i], weight);
        out.rotation[i] = glm::slerp(a.rotation[i], b.rotation[i], weight);
    }
    return out;
}

}  // namespace isle
