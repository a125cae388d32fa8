#pragma once
// Camera: the lens of a rendering camera, placed by its object's transform
// (looking along its +z, left-handed, +x on the right of the picture). The
// world renders one camera: the enabled one on an active object with the
// highest depth, so a menu that activates its own camera object (with a
// higher depth) takes over the picture until it deactivates it again.

#include <cstdint>

#include <glm/glm.hpp>

#include "platform/core/Component.h"

namespace isle {

class Camera final : public Component {
    ISLE_COMPONENT(Camera)

    float fieldOfView = 60;  // vertical, degrees
    float nearClipPlane = 0.1f;
    float farClipPlane = 300;
    int32_t depth = 0;

    void VisitFields(FieldVisitor& v) override {
        v("fieldOfView", fieldOfView);
        v("nearClipPlane", nearClipPlane);
        v("farClipPlane", farClipPlane);
        v("depth", depth);
    }

    // The camera the world renders now, or null when no camera is enabled.
    static Camera* Current(World& world);

    // World to view space, and view to clip space (OpenGL depth range), for
    // the left-handed frame. `aspect` is width over height.
    glm::mat4 ViewMatrix() const;
    glm::mat4 ProjectionMatrix(float aspect) const;
    // A world point in screen pixels (origin lower left, y up) with its
    // distance in front of the camera as z; z <= 0 means behind the camera.
    glm::vec3 WorldToScreenPoint(const glm::vec3& world, float screenWidth, float screenHeight) const;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace isle
