#pragma once
// What a fall into the sea looks like: a splash where a figure breaks the
// surface, its name over its head gone with it, and for the player's own
// figure a camera that stays above the water, on the spot where it went in,
// while the figure sinks on towards the height where the fall is counted.
// One per game, beside the menus; it watches the current round's figures.

#include <vector>

#include "foundation/QVBehaviour.h"

namespace isle {

class Character;
class Map;

class FallView : public QVBehaviour {
    ISLE_COMPONENT(FallView)
    // The sea's surface (where the renderer draws it), and how far below it
    // a figure's feet must be to have gone in: standing in a pond or on a
    // bridge is not a fall.
    static constexpr float SEA_LEVEL = -0.05f;
    static constexpr float UNDER = 0.3f;
    static constexpr float SPLASH_SECONDS = 2;

    void Update() override;

    // Splashes made so far in this process (for tests and tools).
    int splashes() const { return _splashes; }

private:
    void GoUnder(Character& figure);

    Ref<Map> _map;  // the round whose figures are watched
    std::vector<Ref<Character>> _under;  // figures of this round already in the water
    int _splashes = 0;
};

}  // namespace isle
