#pragma once
// The game camera: points the camera rig at the player's figure and shakes
// it at three fixed strengths (or a free one).

#include "foundation/QVBehaviour.h"

namespace isle {

class Camera;
class VirtualCamera;
class CameraShake;

class Cam : public QVBehaviour {
    ISLE_COMPONENT(Cam)
    Ref<Camera> qvCamera;
    Ref<VirtualCamera> virtualCamera;

    void VisitFields(FieldVisitor& v) override;
    void Awake() override;

    void FollowCharacter();
    // Frames `spot` instead of the figure, with the same offset and damping
    // (where the player's figure went into the sea: the camera stays above
    // the water rather than following it down). The next FollowCharacter
    // returns to the figure.
    void WatchSpot(GameObject& spot);
    // A new shake replaces the running one outright.
    void CamShake(float duration, float strength);
    void CamShakeLight() { CamShake(0.1f, 0.75f); }
    void CamShakeHeavy() { CamShake(0.2f, 2.0f); }
    void CamShakeGiant() { CamShake(0.2f, 5.0f); }

private:
    Ref<CameraShake> _cameraShake;
};

// Raises the rig's noise for a while, then drops it to zero.
class CameraShake : public QVBehaviour {
    ISLE_COMPONENT(CameraShake)
    void Awake() override;
    void Update() override;
    void ShakeCamera(float duration, float strength);
    float shakeTimer() const { return _shakeTimer; }
    float gain() const;

private:
    Ref<VirtualCamera> _virtualCamera;
    float _shakeTimer = 0;
};

// Keeps a world-space element (a name label) facing the camera, without roll.
class LookAtCamera : public QVBehaviour {
    ISLE_COMPONENT(LookAtCamera)
    void LateUpdate() override;
};

}  // namespace isle
