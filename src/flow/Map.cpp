/*
 * Runs the bots' side of a round on one island. Play clones a bot at each child of the spawn
 * container, deals out behaviours at random and logs the figures. CheckWin works from the separate
 * _characters list and ends the round through Game.
 */
#include "flow/Map.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <memory>

#include "bots/Bot.h"
#include "characters/Character.h"
#include "characters/Player.h"
#include "flow/Game.h"
#include "flow/GamePersistentData.h"
#include "flow/RoundEvents.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace isle {

void Map::Start() {
    // A map that Play has reached before its Start stays visible.
    if (!_played) gameObject().SetActive(false);
}

void Map::Play() {
    _played = true;
    GamePersistentData* data = GamePersistentData::Instance.get();
    GameObject* botTemplate = data ? data->botTemplate.get() : nullptr;
    if (!botTemplate || !spawnContainer) {
        log::Error("Map '" + gameObject().name() + "': no bot template or spawn points; the round has no opponents");
        return;
    }
    for (Transform* spawn : spawnContainer->transform().children()) {
        GameObject* clone =
            world().Instantiate(*botTemplate, spawn->position(), spawn->rotation(), &gameObject());
        Bot* bot = clone ? clone->GetComponent<Bot>() : nullptr;
        if (bot) _bots.emplace_back(bot);
    }
    // 1 challenger, 1 camper, 2 farmers, 3 fighters, to random bots.
    std::vector<int> free;
    // Holds the indexes of bots that have not been dealt a behaviour yet.
    for (int i = 0; i < int(_bots.size()); ++i) free.push_back(i);
    auto give = [&](auto make) {
        if (free.empty()) return;
        int p = world().random().Range(0, int(free.size()));
        if (Bot* bot = _bots[size_t(free[size_t(p)])].get()) bot->SetBehaviour(make());
        // Removing the index keeps a bot from being dealt twice: from {0, 1, 2}, p = 1 picks bot 1
        // and leaves {0, 2}. The order of the calls is therefore a priority: four bots get the
        // challenger, the camper and both farmers, and the fighter calls find nothing left.
        free.erase(free.begin() + p);
    };
    give([] { return std::make_unique<Challenger>(); });
    give([] { return std::make_unique<Camper>(); });
    for (int i = 0; i < 2; ++i) give([] { return std::make_unique<Farmer>(); });
    for (int i = 0; i < 3; ++i) give([] { return std::make_unique<Fighter>(); });
    // Comes after the dealing because each line names the figure's strategy.
    EmitSpawns();
}

// One line per figure, the player's first, then the bots in spawn order.
void Map::EmitSpawns() {
    std::vector<Character*> figures;
    if (Character* mine = PLAYER ? PLAYER->_Character() : nullptr) figures.push_back(mine);
    for (const Ref<Bot>& bot : _bots)
        if (Character* figure = bot ? bot->_Character() : nullptr) figures.push_back(figure);
    for (Character* figure : figures) {
        figure->EnsureName();
        const glm::vec3 at = figure->transform().position();
        // Rounds to hundredths: 1.237 becomes 1.24.
        auto r = [](float v) { return std::round(double(v) * 100) / 100; };
        world().Emit("spawn", {{"name", figure->pseudo},
                               {"strategy", StrategyName(*figure)},
                               {"position", {r(at.x), r(at.y), r(at.z)}}});
    }
}

// The player's own death is not counted. With the player, a dying bot and a live bot listed, dead
// is 1 and 2 are needed; with only the player and the dying bot, 1 is enough. An empty list never
// wins.
void Map::CheckWin() {
    Character* mine = PLAYER ? PLAYER->_Character() : nullptr;
    size_t dead = 0;
    for (auto& c : _characters)
        if (c && c->IsDead && c.get() != mine) ++dead;
    // The dying character is still listed and earlier casualties have left,
    // so this holds when the list is down to the dying bot and one other.
    if (_characters.size() >= 1 && dead >= _characters.size() - 1 && GAME) GAME->Win();
}

}  // namespace isle
