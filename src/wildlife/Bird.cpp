#include "wildlife/Bird.h"

#include "flow/Game.h"
#include "flow/Map.h"
#include "platform/anim/Animator.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/tween/Tweens.h"

namespace isle {

void Bird::Start() {
    _animator = GetComponentInChildren<Animator>(true);
    Transform* parent = _animator ? _animator->transform().parent() : nullptr;
    _model = parent ? &parent->gameObject() : nullptr;
    if (!_model) log::Warn("Bird '" + gameObject().name() + "': no animated model below it; it cannot fly off");
}

void Bird::FlyAway() {
    if (_flying) return;
    _flying = true;
    if (Map* map = GAME ? GAME->map() : nullptr) transform().SetParent(&map->gameObject().transform(), true);
    if (_animator) _animator->SetTrigger("Fly");
    GameObject* model = _model.get();
    if (!model) {
        world().Destroy(&gameObject());
        return;
    }
    Transform& part = model->transform();
    glm::vec3 destination = flyPos ? flyPos->transform().position() : part.position();
    glm::vec3 heading = flyPos ? flyPos->transform().localEulerAngles() : part.eulerAngles();
    Tweens::Rotate(part, heading, TURN_DURATION);
    // The bird's own object goes with its flight: the tween's callback is
    // dropped if the map (and the bird with it) is discarded first.
    Tweens::Move(part, destination, FLIGHT_DURATION).OnComplete([this] { world().Destroy(&gameObject()); }).SetOwner(*this);
}

}  // namespace isle
