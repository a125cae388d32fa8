/*
 * Steers and shakes the virtual camera, and turns labels towards the real one. Cam finds its
 * CameraShake in Awake and passes shakes on to it; that component raises the noise gain and counts
 * it back down in Update. LookAtCamera reaches the camera through the shared CAM that Cam sets in
 * Awake.
 */
#include "characters/Cam.h"

#include "characters/Character.h"
#include "characters/Player.h"
#include "platform/camera/Camera.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/core/World.h"

namespace isle {

void Cam::VisitFields(FieldVisitor& v) {
    v("qvCamera", qvCamera);
    v("virtualCamera", virtualCamera);
}

void Cam::Awake() {
    QVBehaviour::Awake();
    CAM = this;
    _cameraShake = GetComponent<CameraShake>();
}

// With no player or no figure, both targets are cleared rather than left on the previous one.
void Cam::FollowCharacter() {
    Character* figure = PLAYER ? PLAYER->_Character() : nullptr;
    if (!virtualCamera) return;
    virtualCamera->follow = figure ? &figure->gameObject() : nullptr;
    virtualCamera->lookAt = virtualCamera->follow;
}

void Cam::WatchSpot(GameObject& spot) {
    if (!virtualCamera) return;
    virtualCamera->follow = &spot;
    virtualCamera->lookAt = &spot;
}

void Cam::CamShake(float duration, float strength) {
    if (_cameraShake) _cameraShake->ShakeCamera(duration, strength);
}

void CameraShake::Awake() {
    QVBehaviour::Awake();
    _virtualCamera = GetComponentInChildren<VirtualCamera>(true);
}

float CameraShake::gain() const { return _virtualCamera ? _virtualCamera->noise.amplitudeGain : 0; }

void CameraShake::ShakeCamera(float duration, float strength) {
    if (_virtualCamera) _virtualCamera->noise.amplitudeGain = strength;
    // A shake of no duration still ends: a timer that never ran down would
    // leave the camera shaking for good.
    _shakeTimer = duration > 0 ? duration : 1e-6f;
}

// The gain stays at full strength until the timer runs out, then drops to zero at once, with no
// fade. A timer already at zero or below means no shake is running.
void CameraShake::Update() {
    if (_shakeTimer <= 0) return;
    _shakeTimer -= time().deltaTime;
    if (_shakeTimer <= 0 && _virtualCamera) _virtualCamera->noise.amplitudeGain = 0;
}

void LookAtCamera::LateUpdate() {
    Cam* cam = CAM.get();
    if (!cam || !cam->qvCamera) return;
    glm::vec3 dir = cam->qvCamera->transform().position() - transform().position();
    // A label sitting on the camera has no direction to face, so it keeps its last rotation.
    if (glm::dot(dir, dir) < 1e-12f) return;
    transform().SetRotation(Transform::LookRotation(dir));
    // Roll is removed in local angles, so it is measured against the label's parent.
    glm::vec3 e = transform().localEulerAngles();
    transform().SetLocalEulerAngles({e.x, e.y, 0});
}

}  // namespace isle
