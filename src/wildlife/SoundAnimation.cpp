/*
 * Turns an animation's "Footstep" event into a sound. OnAnimationEvent passes it to Footstep,
 * which casts a ray down, has GroundOf choose the sound set from the layer it hits, and plays a
 * random variant at a random pitch.
 */
#include "wildlife/SoundAnimation.h"

#include <array>
#include <string_view>

#include "platform/bodies/Collider.h"
#include "platform/bodies/PhysicsScene.h"
#include "platform/core/World.h"
#include "services/QVManager.h"
#include "services/SoundManager.h"

namespace isle {
namespace {

// A ground's three variants by name: a step is frequent enough that its
// name is not built anew each time.
struct Ground {
    std::array<std::string_view, 3> variants;
    float volume;
};

constexpr Ground kWood{{"Footstep_Wood1", "Footstep_Wood2", "Footstep_Wood3"}, 0.3f};
constexpr Ground kStone{{"Footstep_Stone1", "Footstep_Stone2", "Footstep_Stone3"}, 0.1f};
constexpr Ground kSand{{"Footstep_Sand1", "Footstep_Sand2", "Footstep_Sand3"}, 0.3f};
constexpr Ground kSnow{{"Footstep_Snow1", "Footstep_Snow2", "Footstep_Snow3"}, 0.1f};
constexpr Ground kGrass{{"Footstep_Grass1", "Footstep_Grass2", "Footstep_Grass3"}, 0.3f};

// The collision layers of the footstep grounds.
const Ground& GroundOf(int layer) {
    switch (layer) {
        case 11: return kWood;
        case 12: return kStone;
        case 13: return kSand;
        case 14: return kSnow;
        // Any layer not listed sounds like grass.
        default: return kGrass;
    }
}

}  // namespace

bool SoundAnimation::OnAnimationEvent(std::string_view function) {
    if (function != "Footstep") return false;
    Footstep();
    return true;
}

void SoundAnimation::Footstep() {
    // Starting 0.1 above the object's position keeps the origin off a ground level with it. With
    // nothing hit within 5 units, the step is silent.
    auto hit = PhysicsScene::Of(world()).Raycast(transform().position() + glm::vec3(0, 0.1f, 0), {0, -1, 0}, 5);
    if (!hit) return;
    // Both random draws come before the manager is looked up, so a missing sound manager does not
    // change how many numbers a step takes.
    int variant = world().random().Range(1, 4);  // 1 to 3
    const Ground& ground = GroundOf(hit->collider->gameObject().layer());
    float pitch = world().random().Range(0.8f, 1.2f);
    QVManager* qv = QVMANAGER.get();
    if (SoundManager* sound = qv ? qv->soundManager.get() : nullptr)
        sound->PlayEffect(ground.variants[size_t(variant - 1)], ground.volume, pitch, "", 0.03f);
}

}  // namespace isle
