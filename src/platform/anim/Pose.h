#pragma once
// A pose of a blocky figure: per named part, an offset from the part's rest
// placement (a local translation in metres and a local rotation). Clips write
// poses; the animator blends two of them and applies the result to the
// figure's child objects. Only parts whose bit is in `mask` were written.

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace isle {

// Parts a clip may move, found by object name below the animator's object.
// Figures use Body..Bow; bears Body, Head and the four legs; birds Body,
// Head, the wings and the tail.
enum class AnimPart : uint8_t {
    Body, Head, ArmL, ArmR, LegL, LegR, Bow,
    LegFL, LegFR, LegBL, LegBR,
    WingL, WingR, Tail,
    Count
};
inline constexpr int kAnimPartCount = int(AnimPart::Count);

// The object name of a part ("ArmL"), and back.
std::string_view AnimPartName(AnimPart part);
std::optional<AnimPart> AnimPartFromName(std::string_view name);

struct Pose {
    uint32_t mask = 0;
    std::array<glm::vec3, kAnimPartCount> offset{};
    std::array<glm::quat, kAnimPartCount> rotation{};

    Pose() { rotation.fill(glm::quat(1, 0, 0, 0)); }

    bool Has(AnimPart p) const { return (mask >> int(p)) & 1u; }
    // Adds a rotation by Euler angles in degrees (z, then x, then y) on top
    // of what the part already has in this pose.
    void Rotate(AnimPart p, const glm::vec3& degrees);
    void Move(AnimPart p, const glm::vec3& metres);
    void Clear() { *this = Pose(); }

    // `a` at weight 0, `b` at weight 1; a part missing from one side blends
    // against its rest placement there.
    static Pose Blend(const Pose& a, const Pose& b, float weight);
};

}  // namespace isle
