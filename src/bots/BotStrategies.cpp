// The four strategies' decisions. In each, the rules are tried in order and
// the first that applies ends the decision, unless a rule says it does not.

#include <vector>

#include "bots/Bot.h"
#include "bots/BotBehaviour.h"
#include "characters/Character.h"
#include "flow/Map.h"
#include "gathering/RoundMap.h"
#include "platform/core/World.h"

namespace isle {

// What the Challenger gathers for: Wood or Stone to bridge its way to the
// player, Wood for the anvil. Its gathering goes for a source of those
// before a nearer one of ore, which gives neither: mining the nearest, a
// Challenger among ore would mine it for good and never hunt again. The
// others gather at the nearest, whatever it gives; none of them has to
// reach the player for a round to end.
static const std::vector<BlockType> WOOD{BlockType::Wood};
static const std::vector<BlockType> BLOCKS{BlockType::Wood, BlockType::Stone};

void Camper::Update() {
    Situation s = Look();
    if (!s.me) return;
    Bot& b = *bot;
    b.isCamper = true;
    if (s.enemy && s.dist < MELEE) {
        b.Melee(*s.enemy);
    } else if (s.enemy && s.dist < GUARD && s.arrows) {
        b.ShootEnemy(*s.enemy, s.dist);
    } else if (s.W < WOOD_FOR_ANVIL) {
        b.FindBreakable();
    } else if (s.G > 0 || s.D > 0 || s.S > 0) {
        b.FindAnvil();
    } else {
        b.FindBreakable();
    }
}

void Challenger::Update() {
    Situation s = Look();
    if (!s.me) return;
    Bot& b = *bot;
    b.isChallenger = true;
    const int arrowCount = b.combat().ArrowCount(*s.me);
    if (HandOverIfStranded(s, arrowCount)) return;
    if (s.enemy && s.dist < CLOSE) {
        bool shoot = b.world().random().Range(0, 2) == 1;
        if (shoot && s.arrows)
            b.ShootEnemy(*s.enemy, s.dist);
        else
            b.Melee(*s.enemy);
        return;
    }
    if (arrowCount > 0) {
        armingUntil = 0;
    } else if (s.now < armingUntil && s.W > armingWood) {
        armingUntil = s.now + ARMING_TIME;
        armingWood = s.W;
    }
    const bool arming = s.now < armingUntil;
    // Gathering between chases; what follows may still choose another goal.
    if (s.now > chaseEnemyTime && s.W + s.S < ENOUGH_BLOCKS) b.FindBreakable(BLOCKS);
    if (s.enemy && s.dist > CHASE_FROM && s.W + s.S >= 1 && !arming) {
        chaseEnemyTime = s.now + CHASE_TIME;
        b.MoveToEnemy(*s.enemy, s.dist);
        return;
    }
    if (arrowCount <= 0) {
        if (!arming) {
            armingUntil = s.now + ARMING_TIME;
            armingWood = s.W;
        }
        if (s.W >= WOOD_FOR_ANVIL)
            b.FindAnvil();
        else
            b.FindBreakable(WOOD);
        return;
    }
    if (s.enemy && s.arrows) b.ShootEnemy(*s.enemy, s.dist);
}

bool Challenger::Stranded(Bot& bot, const Character& player) {
    Character* me = bot._Character();
    const bool arrows = me && bot.combat().HasArrow(*me);
    // A spot a cell short of the bow's range keeps the whole cell within it.
    const float reach = arrows ? bot.data.shootArrowRange - 1 : Bot::ROUTE_REACH;
    return bot.CutOff(player.transform().position(), reach);
}

// The role passes only when its holder dies, so a holder cut off for good
// on a piece of bridge would leave a round with an idle player running for
// ever. Once it has been stranded for STRANDED_TIME, it swaps places with
// a bot that can still walk or build its way: that one becomes the
// Challenger, and this one takes its kind of strategy, so the round keeps
// its mix. With no such bot it keeps the role and looks again later.
bool Challenger::HandOverIfStranded(const Situation& s, int arrowCount) {
    Bot& b = *bot;
    const std::array<int, 5> stock{s.W, s.S, s.G, s.D, arrowCount};
    const bool gainedNothing = stock == strandedStock;
    strandedStock = stock;
    // Flying after a push is no place to judge from.
    if (!s.enemy || !gainedNothing || !s.me->OnGround || Bot::CanBuild(*s.me)) {
        strandedSince.reset();
        return false;
    }
    if (!strandedSince) strandedSince = s.now;
    // The search is the dear part: only once the spell has lasted half its
    // time, and from then at every decision, so that the last half of it
    // was spent cut off all through. Not cut off, the spell starts afresh.
    if (s.now - *strandedSince < STRANDED_TIME / 2) return false;
    if (!Stranded(b, *s.enemy)) {
        strandedSince = s.now;
        return false;
    }
    if (s.now - *strandedSince < STRANDED_TIME) return false;
    std::vector<Bot*> heirs;
    if (Map* map = RoundMap(b))
        for (const Ref<Bot>& other : map->Bots())
            if (Bot* o = other.get(); o && o != &b && o->behaviour() && o->_Character() && !Stranded(*o, *s.enemy))
                heirs.push_back(o);
    if (heirs.empty()) {
        strandedSince = s.now;
        return false;
    }
    Bot& heir = *heirs[size_t(b.world().random().Range(0, int(heirs.size())))];
    std::unique_ptr<BotBehaviour> kind = heir.behaviour()->NewOfKind();
    heir.SetBehaviour(std::make_unique<Challenger>());
    // Replacing its own strategy now would destroy this one mid-decision.
    b.SetBehaviourAfterDecision(std::move(kind));
    return true;
}

void Farmer::Update() {
    Situation s = Look();
    if (!s.me) return;
    Bot& b = *bot;
    if (s.enemy && s.dist < CLOSE) {
        if (s.arrows)
            b.ShootEnemy(*s.enemy, s.dist);
        else
            b.Melee(*s.enemy);
    } else if (s.W >= WOOD_FOR_ANVIL && (s.G > 0 || s.D > 0)) {
        b.FindAnvil();
    } else if (s.now > farmTime && s.W + s.S < ENOUGH_BLOCKS) {
        moveToCenterTime = s.now + PHASE;
        b.FindBreakable();
    } else if (s.now >= moveToCenterTime) {
        // The way to the middle has closed: keep the last goal.
    } else if (s.W + s.S > BLOCKS_FOR_CENTER) {
        farmTime = s.now + PHASE;
        b.MoveToCenter();
    }
}

void Fighter::Update() {
    Situation s = Look();
    if (!s.me) return;
    Bot& b = *bot;
    if (s.enemy && s.dist < MELEE) {
        b.Melee(*s.enemy);
    } else if (s.enemy && s.W >= WOOD_TO_CHASE) {
        b.MoveToEnemy(*s.enemy, s.dist);
    } else if (s.W >= WOOD_FOR_ANVIL) {
        b.FindAnvil();
    } else if (s.enemy && s.arrows) {
        b.ShootEnemy(*s.enemy, s.dist);
    } else {
        b.FindBreakable();
    }
}

}  // namespace isle
