/*
 * Holds a queue of games without duplicates and drains it in BeforeFrame.
 */
#include "flow/MapBuildStep.h"

#include <algorithm>

#include "flow/Game.h"

namespace isle {

void MapBuildStep::Ask(Game& game) {
    if (std::none_of(asked_.begin(), asked_.end(), [&](const Ref<Game>& g) { return g.get() == &game; }))
        asked_.emplace_back(&game);
}

void MapBuildStep::BeforeFrame() {
    if (asked_.empty()) return;
    std::vector<Ref<Game>> games;
    // Emptied before the loop, so an Ask made from within BuildMap waits for the next call.
    games.swap(asked_);
    for (const Ref<Game>& game : games)
        if (Game* g = game.get()) g->BuildMap();
}

}  // namespace isle
