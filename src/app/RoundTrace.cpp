/*
 * Reports a round as event lines: the island's ground cells once play begins, and a snapshot of
 * the living figures at a fixed interval while it lasts. Start hooks up both paths, a state
 * listener and a repeating timer. Each path looks the game and its map up afresh, and emits
 * nothing without them.
 */
#include "app/RoundTrace.h"

#include <cmath>
#include <set>
#include <utility>

#include <nlohmann/json.hpp>

#include "bots/Bot.h"
#include "characters/Character.h"
#include "characters/Player.h"
#include "combat/BowController.h"
#include "flow/Game.h"
#include "flow/Map.h"
#include "flow/RoundEvents.h"
#include "gathering/Block.h"
#include "gathering/Inventory.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace isle {
namespace {

// Two decimals: 1.236 gives 1.24, while -0.001 rounds to -0.0, which adding 0.0 turns into 0.0.
double Rounded(float v) { return std::round(double(v) * 100) / 100 + 0.0; }  // + 0.0: no "-0.0"

nlohmann::json Position(const glm::vec3& p) { return {Rounded(p.x), Rounded(p.y), Rounded(p.z)}; }

// Inventory and bow may be missing; the figure then shows an empty stock and zeros.
nlohmann::json Figure(Character& figure) {
    nlohmann::json stock = nlohmann::json::object();
    int gathered = 0;
    if (const Inventory* inventory = figure._Inventory.get()) {
        for (const Resource* r : inventory->ResourceDic())
            if (r->Resources() > 0) stock[EnumNames<BlockType>::kNames[int(r->_BlockType())]] = r->Resources();
        gathered = inventory->gathered();
    }
    const BowController* bow = figure._BowController.get();
    // Holds for a figure with no Bot on it or above it, and is replaced below for a bot.
    nlohmann::json goal = {{"kind", "player"}, {"target", nullptr}};
    if (const Bot* bot = figure.GetComponentInParent<Bot>()) {
        const GameObject* target = bot->target();
        goal = {{"kind", bot->goal()}, {"target", target ? nlohmann::json(target->name()) : nlohmann::json()}};
        // Without a target the bot's own goal is overridden.
        if (!target) goal["kind"] = "none";
    }
    return {{"name", figure.pseudo},
            {"strategy", StrategyName(figure)},
            {"position", Position(figure.transform().position())},
            {"grounded", figure.OnGround},
            {"goal", goal},
            {"stock", stock},
            {"arrows", bow ? bow->ArrowCount() : 0},
            {"gathered", gathered}};
}

}  // namespace

void RoundTrace::Start() {
    Game* game = QVBehaviour::GAME.get();
    if (!game) return;
    game->onStateChange().Add(this, [this](States s) { OnState(s); });
    // The timer also ticks outside play, where EmitFigures returns early.
    InvokeRepeating([this] { EmitFigures(); }, interval, interval);
}

void RoundTrace::OnState(States s) {
    Game* game = QVBehaviour::GAME.get();
    if (s == States::Playing && game && game->map()) EmitIsland(*game->map());
}

// The ground seen from above: every cell of the map's "Ground" that holds a block.
void RoundTrace::EmitIsland(Map& map) {
    // Stacked blocks share a cell: (2,0,3) and (2,1,3) both give {2,3}. The set also sorts by x,
    // then z, so the output does not depend on the order of the children.
    std::set<std::pair<int, int>> cells;
    for (Transform* part : map.transform().children()) {
        if (part->gameObject().name() != "Ground") continue;
        // Inactive included: the map is still hidden when the state turns to Playing.
        for (Block* block : part->gameObject().GetComponentsInChildren<Block>(true)) {
            const glm::vec3 p = block->transform().position();
            // Rounds to the nearest cell; a plain cast would turn 2.9999 into 2.
            cells.insert({int(std::lround(p.x)), int(std::lround(p.z))});
        }
    }
    nlohmann::json list = nlohmann::json::array();
    for (const auto& [x, z] : cells) list.push_back({x, z});
    world().Emit("island", {{"map", map.gameObject().name()}, {"cells", std::move(list)}});
}

void RoundTrace::EmitFigures() {
    Game* game = QVBehaviour::GAME.get();
    Map* map = game ? game->map() : nullptr;
    if (!map || game->state() != States::Playing) return;
    nlohmann::json figures = nlohmann::json::array();
    // The player comes first, then the bots in the map's order. The dead are left out, and an
    // empty list is still emitted.
    if (Character* mine = QVBehaviour::PLAYER ? QVBehaviour::PLAYER->_Character() : nullptr; mine && !mine->IsDead)
        figures.push_back(Figure(*mine));
    for (const Ref<Bot>& bot : map->Bots())
        if (Character* figure = bot ? bot->_Character() : nullptr; figure && !figure->IsDead)
            figures.push_back(Figure(*figure));
    world().Emit("figures", {{"figures", std::move(figures)}});
}

}  // namespace isle
