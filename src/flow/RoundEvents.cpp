/*
 * Puts names to push causes and figures, and sends the build, craft and shot lines. Each Emit
 * function assembles only its own fields; EmitFigureLine drops the line unless the round is live,
 * then adds the figure's name and hands it to the world.
 */
#include "flow/RoundEvents.h"

#include <nlohmann/json.hpp>

#include "bots/Bot.h"
#include "characters/Character.h"
#include "flow/Game.h"
#include "flow/Map.h"
#include "platform/core/World.h"

namespace isle {

const char* PushCauseName(PushCause cause) {
    switch (cause) {
        case PushCause::Shove: return "shove";
        case PushCause::Arrow: return "arrow";
        case PushCause::Bee: return "bee";
        case PushCause::Bear: return "bear";
        case PushCause::None: break;
    }
    return "none";
}

std::string StrategyName(const Character& figure) {
    const Bot* bot = figure.GetComponentInParent<Bot>();
    if (!bot) return "Player";
    const BotBehaviour* strategy = bot->behaviour();
    return strategy ? strategy->Name() : "";
}

bool RoundIsLive(const Character& figure) {
    const Game* game = QVBehaviour::GAME.get();
    if (!game || game->state() != States::Playing) return false;
    // A figure of a map that has been replaced is not in this round.
    const Bot* bot = figure.GetComponentInParent<Bot>();
    const Map* map = game->map();
    // A figure without a Bot above it passes even when there is no map; a bot must sit under the
    // current one.
    return !bot || (map && bot->transform().IsChildOf(map->transform()));
}

namespace {

void EmitFigureLine(Character& figure, const char* event, nlohmann::json fields) {
    if (!RoundIsLive(figure)) return;
    fields["name"] = figure.pseudo;
    figure.world().Emit(event, fields);
}

}  // namespace

void EmitBuild(Character& figure, int cellX, int cellZ) {
    // The inner pair starts with a number, so it becomes an array: cell 3, -2 is sent as "cell":
    // [3, -2].
    EmitFigureLine(figure, "build", {{"cell", {cellX, cellZ}}});
}

void EmitCraft(Character& figure, ArrowType arrow) {
    // The enum value is the index, so kNames must list the names in value order.
    EmitFigureLine(figure, "craft", {{"arrow", EnumNames<ArrowType>::kNames[int(arrow)]}});
}

void EmitShot(Character& figure, ArrowType arrow) {
    EmitFigureLine(figure, "shot", {{"arrow", EnumNames<ArrowType>::kNames[int(arrow)]}});
}

}  // namespace isle
