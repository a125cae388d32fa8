/*
 * Turns a transform and lens settings into matrices and screen positions, and picks which camera
 * counts. Cameras enter the registry's list on enable and leave it on disable. The pickers scan
 * that list afresh on each call, so a changed depth or priority counts at once.
 */
#include "platform/camera/Camera.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/camera/CameraRegistry.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/core/GameObject.h"

namespace isle {

Camera* Camera::Current(World& world) { return CameraRegistry::Of(world).CurrentCamera(); }

void Camera::OnEnable() { CameraRegistry::Add(CameraRegistry::Of(world()).cameras_, this); }

void Camera::OnDisable() {
    if (auto* r = world().FindSystem<CameraRegistry>()) std::erase(r->cameras_, this);
}

glm::mat4 Camera::ViewMatrix() const {
    const Transform& t = transform();
    glm::vec3 p = t.position();
    return glm::lookAtLH(p, p + t.forward(), t.up());
}

glm::mat4 Camera::ProjectionMatrix(float aspect) const {
    float nearPlane = std::max(nearClipPlane, 1e-4f);
    // Keeps the depth range from being empty: near 0.1 with far 0 gives a far plane of 0.1001.
    float farPlane = std::max(farClipPlane, nearPlane * 1.001f);
    return glm::perspectiveLH_NO(glm::radians(std::clamp(fieldOfView, 1.0f, 179.0f)), std::max(aspect, 1e-4f),
                                 nearPlane, farPlane);
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world, float screenWidth, float screenHeight) const {
    glm::vec4 view = ViewMatrix() * glm::vec4(world, 1);
    glm::vec4 clip = ProjectionMatrix(screenHeight > 0 ? screenWidth / screenHeight : 1) * view;
    // A point in the camera's own plane has no projection, and dividing by w would be dividing by
    // zero.
    if (clip.w == 0) return {0, 0, view.z};
    glm::vec2 ndc = glm::vec2(clip) / clip.w;
    return {(ndc.x * 0.5f + 0.5f) * screenWidth, (ndc.y * 0.5f + 0.5f) * screenHeight, view.z};
}

// --- the registry -------------------------------------------------------------

Camera* CameraRegistry::CurrentCamera() const {
    Camera* best = nullptr;
    // The >= lets a later equal win: depths 0, 5, 5 give the third camera.
    for (Camera* c : cameras_)
        if (!best || c->depth >= best->depth) best = c;
    return best;
}

VirtualCamera* CameraRegistry::LiveVirtualCamera() const {
    VirtualCamera* best = nullptr;
    for (VirtualCamera* v : virtualCameras_)
        if (!best || v->priority >= best->priority) best = v;
    return best;
}

void CameraRegistry::UpdateVirtualCameras() {
    // Indexed, with the size read each round, so the list may grow during an update.
    for (size_t i = 0; i < virtualCameras_.size(); ++i) virtualCameras_[i]->UpdateCamera();
}

}  // namespace isle
