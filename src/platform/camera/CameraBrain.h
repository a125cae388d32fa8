#pragma once
// CameraBrain: sits on the rendering camera's object and, every LateUpdate,
// steps the enabled virtual cameras and places this object where the live
// one (highest priority; among equals the one enabled last) says, with its
// shake. Components that face the camera read position(); those that run in
// LateUpdate before the brain see the previous frame's placement.

#include <glm/glm.hpp>

#include "platform/core/Component.h"

namespace isle {

class Camera;
class VirtualCamera;

class CameraBrain final : public Component {
    ISLE_COMPONENT(CameraBrain)

    // The virtual camera placing this one now, or null when none is enabled.
    VirtualCamera* liveCamera() const;
    // The rendering camera's position in the world.
    glm::vec3 position() const;

    void LateUpdate() override;
};

}  // namespace isle
