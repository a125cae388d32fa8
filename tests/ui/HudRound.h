#pragma once
// A round on the shipped islands, a moment after Play, with handles on the
// player's figure, its stock and bow, and the game menu's inventory bar.

#include <vector>

#include "../flow/GameFixture.h"
#include "bots/Bot.h"
#include "characters/Character.h"
#include "characters/Player.h"
#include "combat/BowController.h"
#include "flow/GamePersistentData.h"
#include "gathering/Inventory.h"
#include "ui/UI_Inventory.h"

namespace isle::test {

struct HudRound : GameFixture {
    explicit HudRound(int savedLevel = 0) : GameFixture(savedLevel, "assets") {
        world.random().Seed(5);
        Frames(2);
        PressPlay();
        Frames(40);
    }
    Character& figure() { return *QVBehaviour::PLAYER->_Character(); }
    Inventory& stock() { return *figure()._Inventory; }
    BowController& bow() { return *figure()._BowController; }
    UI_Inventory& bar() { return *game().menuGame->inventory; }
    Character& bot(size_t i) { return *game().map()->Bots().at(i)->_Character(); }
    GamePersistentData& catalogues() { return *GamePersistentData::Instance; }
    // One shot of the player's bow, as the aim stick's touch and release make it.
    void Shoot() {
        bow().SetIsActive(true);
        bow().ThrowArrow();
        bow().SetIsActive(false);
        Frames();
    }
    // The active children of `container` with a part of type T, in child order.
    template <class T>
    std::vector<T*> Shown(GameObject& container) {
        std::vector<T*> out;
        for (Transform* child : container.transform().children())
            if (T* part = child->gameObject().GetComponent<T>(); part && child->gameObject().activeSelf())
                out.push_back(part);
        return out;
    }
};

}  // namespace isle::test
