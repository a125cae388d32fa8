#include "wildlife/SoundAnimation.h"

#include <string>

#include "platform/bodies/Collider.h"
#include "platform/bodies/PhysicsScene.h"
#include "platform/core/World.h"
#include "services/QVManager.h"
#include "services/SoundManager.h"

namespace isle {
namespace {

struct Ground {
    const char* prefix;
    float volume;
};

// The collision layers of the footstep grounds.
Ground GroundOf(int layer) {
    switch (layer) {
        case 11: return {"Footstep_Wood", 0.3f};
        case 12: return {"Footstep_Stone", 0.1f};
        case 13: return {"Footstep_Sand", 0.3f};
        case 14: return {"Footstep_Snow", 0.1f};
        default: return {"Footstep_Grass", 0.3f};
    }
}

}  // namespace

bool SoundAnimation::OnAnimationEvent(std::string_view function) {
    if (function != "Footstep") return false;
    Footstep();
    return true;
}

void SoundAnimation::Footstep() {
    auto hit = PhysicsScene::Of(world()).Raycast(transform().position() + glm::vec3(0, 0.1f, 0), {0, -1, 0}, 5);
    if (!hit) return;
    int variant = world().random().Range(1, 4);
    Ground ground = GroundOf(hit->collider->gameObject().layer());
    float pitch = world().random().Range(0.8f, 1.2f);
    QVManager* qv = QVMANAGER.get();
    if (SoundManager* sound = qv ? qv->soundManager.get() : nullptr)
        sound->PlayEffect(ground.prefix + std::to_string(variant), ground.volume, pitch, "", 0.03f);
}

}  // namespace isle
