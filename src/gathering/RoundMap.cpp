/*
 * Prefers the running game's map and searches the parents of `near` only without one; if both
 * fail, the two functions return null.
 */
#include "gathering/RoundMap.h"

#include "flow/Game.h"
#include "flow/Map.h"
#include "foundation/QVBehaviour.h"
#include "platform/core/GameObject.h"

namespace isle {

Map* RoundMap(const Component& near) {
    if (Game* game = QVBehaviour::GAME.get())
        if (Map* map = game->map()) return map;
    return near.GetComponentInParent<Map>();
}

GameObject* RoundMapObject(const Component& near) {
    Map* map = RoundMap(near);
    return map ? &map->gameObject() : nullptr;
}

}  // namespace isle
