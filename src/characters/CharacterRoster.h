#pragma once
// The characters of a world, kept so that a search for the nearest one (a
// bee choosing its prey, a bear its target) walks the handful of figures
// instead of every object in the scene. A character joins when it wakes and
// leaves when it is destroyed; whether it counts (active and enabled) is for
// the search to ask. The roster holds Refs, so a character gone by other
// means reads as absent.

#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/World.h"

namespace isle {

class Character;

class CharacterRoster : public WorldSystem {
public:
    explicit CharacterRoster(World&) {}
    static CharacterRoster& Of(World& world) { return world.GetOrCreateSystem<CharacterRoster>(); }

    void Add(Character& character);
    void Remove(Character& character);
    // In the order they woke.
    const std::vector<Ref<Character>>& All() const { return characters_; }

private:
    std::vector<Ref<Character>> characters_;
};

}  // namespace isle
