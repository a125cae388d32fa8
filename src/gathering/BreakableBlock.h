#pragma once
// A single map cell that can be mined (stone, gold, diamond, sapphire): when
// broken it leaves the island, collider and all, drops its pickup where it
// stood, and pops back in after `_restoreDuration`.

#include "gathering/Breakable.h"

namespace isle {

class BreakableBlock : public Breakable {
    ISLE_COMPONENT(BreakableBlock)

    void Damage(float damage) override;
    // Its collider and its object together: the object's activity is what
    // takes the cell out of the drawn island.
    void EnableBlock(bool enable);

protected:
    void Restore() override;
};

}  // namespace isle
