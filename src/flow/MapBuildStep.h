#pragma once
// Builds the map that an entry into Home asked for at the top of the next
// frame, before that frame's physics steps. Home hides its map until the
// round starts, so the frame that shows Home (the program's first among them)
// need not wait on loading and cloning a whole island nobody sees.
//
// A game that needs its map earlier (Play pressed in that same frame) builds
// it on the spot; the step then finds nothing left to do.

#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/World.h"

namespace isle {

class Game;

class MapBuildStep final : public WorldSystem {
public:
    explicit MapBuildStep(World&) {}
    static MapBuildStep& Of(World& world) { return world.GetOrCreateSystem<MapBuildStep>(); }

    // The game's map is built at the next frame's start; a game destroyed
    // meanwhile is skipped.
    void Ask(Game& game);
    void BeforeFrame() override;

private:
    std::vector<Ref<Game>> asked_;
};

}  // namespace isle
