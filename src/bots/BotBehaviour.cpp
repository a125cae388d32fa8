/*
 * Builds the snapshot a strategy decides from: the bot's figure first, then its stock, then the
 * enemy picked by the virtual ChooseEnemy, so a strategy can change its prey without touching
 * Look.
 */
#include "bots/BotBehaviour.h"

#include "bots/Bot.h"
#include "characters/Character.h"
#include "characters/Player.h"
#include "flow/Map.h"
#include "foundation/QVTool.h"
#include "gathering/Inventory.h"
#include "gathering/RoundMap.h"
#include "platform/core/World.h"

namespace isle {

Character* BotBehaviour::ChooseEnemy(Character& me) const {
    Map* map = RoundMap(*bot);
    return map ? QVTool::GetClosestComponent<Character>(map->Characters(), me.transform().position(), &me) : nullptr;
}

Character* Challenger::ChooseEnemy(Character&) const {
    Player* player = QVBehaviour::PLAYER.get();
    return player ? player->_Character() : nullptr;
}

BotBehaviour::Situation BotBehaviour::Look() const {
    Situation s;
    Bot* owner = bot.get();
    s.me = owner ? owner->_Character() : nullptr;
    if (!s.me) return s;
    // A figure without an inventory keeps the four counts at 0, as if its stock were empty.
    if (const Inventory* stock = s.me->_Inventory.get()) {
        s.W = stock->GetResources(BlockType::Wood);
        s.S = stock->GetResources(BlockType::Stone);
        s.G = stock->GetResources(BlockType::Gold);
        s.D = stock->GetResources(BlockType::Diam);
    }
    s.enemy = ChooseEnemy(*s.me);
    // Challenger's choice ignores the figure asking, so it could name the bot's own. Without an
    // enemy dist stays 0, which passes a test like dist < 10: check enemy first.
    if (s.enemy == s.me) s.enemy = nullptr;
    if (s.enemy) s.dist = glm::distance(s.enemy->transform().position(), s.me->transform().position());
    s.arrows = owner->combat().HasArrow(*s.me);
    s.now = owner->time().time;
    return s;
}

}  // namespace isle
