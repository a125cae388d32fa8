// The four strategies' decisions. In each, the rules are tried in order and
// the first that applies ends the decision, unless a rule says it does not.

#include "bots/Bot.h"
#include "bots/BotBehaviour.h"
#include "platform/core/World.h"

namespace isle {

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
    if (s.enemy && s.dist < CLOSE) {
        bool shoot = b.world().random().Range(0, 2) == 1;
        if (shoot && s.arrows)
            b.ShootEnemy(*s.enemy, s.dist);
        else
            b.Melee(*s.enemy);
        return;
    }
    const int arrowCount = b.combat().ArrowCount(*s.me);
    if (arrowCount > 0) {
        armingUntil = 0;
    } else if (s.now < armingUntil && s.W > armingWood) {
        armingUntil = s.now + ARMING_TIME;
        armingWood = s.W;
    }
    const bool arming = s.now < armingUntil;
    // Gathering between chases; what follows may still choose another goal.
    if (s.now > chaseEnemyTime && s.W + s.S < ENOUGH_BLOCKS) b.FindBreakable();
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
            b.FindBreakable();
        return;
    }
    if (s.enemy && s.arrows) b.ShootEnemy(*s.enemy, s.dist);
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
