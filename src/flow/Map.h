#pragma once
// The component at the root of a map clone: the island's centre, its bot
// spawn points and the round's lists of characters, bots and anvils.

#include <vector>

#include "foundation/QVBehaviour.h"

namespace isle {

class Character;
class Bot;
class Anvil;

class Map : public QVBehaviour {
    ISLE_COMPONENT(Map)
    // Its children are the bots' spawn points.
    Ref<GameObject> spawnContainer;

    std::vector<Ref<Character>>& Characters() { return _characters; }
    std::vector<Ref<Bot>>& Bots() { return _bots; }
    std::vector<Ref<Anvil>>& Anvils() { return _anvils; }

    void VisitFields(FieldVisitor& v) override { v("spawnContainer", spawnContainer); }
    // A fresh clone hides itself until the round starts (unless it has
    // started already: a map built for a round pressed for at once).
    void Start() override;
    // Spawns a bot at every spawn point and hands out their strategies.
    void Play();
    // The win test, run by a dying character while it is still in the list.
    void CheckWin();

private:
    void EmitSpawns();
    bool _played = false;
    std::vector<Ref<Character>> _characters;
    std::vector<Ref<Bot>> _bots;
    std::vector<Ref<Anvil>> _anvils;
};

}  // namespace isle
