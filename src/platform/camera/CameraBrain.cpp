/*
 * Each LateUpdate steps, picks and copies in that order; with no virtual camera enabled, the
 * transform and lens stay as they were.
 */
#include "platform/camera/CameraBrain.h"

#include "platform/camera/Camera.h"
#include "platform/camera/CameraRegistry.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/core/GameObject.h"

namespace isle {

VirtualCamera* CameraBrain::liveCamera() const { return CameraRegistry::Of(world()).LiveVirtualCamera(); }

glm::vec3 CameraBrain::position() const { return transform().position(); }

void CameraBrain::LateUpdate() {
    CameraRegistry& registry = CameraRegistry::Of(world());
    registry.UpdateVirtualCameras();
    VirtualCamera* live = registry.LiveVirtualCamera();
    if (!live) return;
    // Read after the update above, so pose and shake belong to this frame.
    VirtualCamera::State s = live->state();
    transform().SetPositionAndRotation(s.position, s.rotation);
    // At 0 the Camera keeps its own angle.
    if (s.fieldOfView > 0)
        if (auto* camera = GetComponent<Camera>()) camera->fieldOfView = s.fieldOfView;
}

}  // namespace isle
