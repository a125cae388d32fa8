#pragma once
// The round seen from above, once a second, as event lines (--trace): every
// figure's place, whether it stands on something, what its bot is after and
// what it holds; and, when a round starts, the island's ground cells. The
// balancing tool reads these to tell a bot that plays from one that is stuck.

#include "flow/States.h"
#include "platform/core/Component.h"

namespace isle {

class Map;

class RoundTrace : public Component {
    ISLE_COMPONENT(RoundTrace)
    float interval = 1.0f;  // seconds of game time between two `figures` lines

    void Start() override;

private:
    void OnState(States s);
    void EmitIsland(Map& map);
    void EmitFigures();
};

}  // namespace isle
