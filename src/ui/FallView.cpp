#include "ui/FallView.h"

#include <algorithm>

#include "characters/Cam.h"
#include "characters/Character.h"
#include "characters/Player.h"
#include "flow/Game.h"
#include "flow/Map.h"
#include "gathering/DestroyAfter.h"
#include "platform/core/World.h"
#include "platform/fx/ParticlePresets.h"
#include "platform/fx/ParticleSystem.h"

namespace isle {

void FallView::Update() {
    Map* map = GAME ? GAME->map() : nullptr;
    if (map != _map.get()) {
        _map = map;
        _under.clear();
    }
    if (!map) return;
    auto watch = [&](Character* figure) {
        if (!figure || figure->transform().position().y > SEA_LEVEL - UNDER) return;
        if (std::any_of(_under.begin(), _under.end(), [&](const Ref<Character>& c) { return c.get() == figure; }))
            return;
        _under.emplace_back(figure);
        GoUnder(*figure);
    };
    // The player's figure first: it may already have left the round's list.
    watch(PLAYER ? PLAYER->_Character() : nullptr);
    for (const Ref<Character>& c : map->Characters()) watch(c.get());
}

void FallView::GoUnder(Character& figure) {
    const glm::vec3 at = figure.transform().position();
    const glm::vec3 surface{at.x, SEA_LEVEL, at.z};
    // The splash and the camera's spot belong to the round's map: a new
    // round's map is a fresh clone without them.
    GameObject& splash = world().CreateObject("Splash", &_map->gameObject());
    splash.transform().SetPosition(surface);
    splash.AddComponent<ParticleSystem>().settings = ParticlePresets::WaterSplash();
    splash.AddComponent<DestroyAfter>().seconds = SPLASH_SECONDS;
    ++_splashes;

    // The name leaves with its figure (it would float on under the surface).
    for (Transform* child : figure.transform().children())
        if (child->gameObject().name() == "Label") child->gameObject().SetActive(false);

    if (PLAYER && PLAYER->_Character() == &figure && CAM) {
        GameObject& spot = world().CreateObject("FallSpot", &_map->gameObject());
        spot.transform().SetPosition({at.x, 0, at.z});
        CAM->WatchSpot(spot);
    }
}

}  // namespace isle
