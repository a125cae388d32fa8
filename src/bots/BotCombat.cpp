/*
 * Forwards each request to the figure's bow or to the anvils and keeps no state of its own;
 * without a bow the answer is false, 0 or no action.
 */
#include "bots/BotCombat.h"

#include "characters/Character.h"
#include "combat/Anvil.h"
#include "combat/BowController.h"
#include "flow/Map.h"
#include "platform/core/GameObject.h"

namespace isle {

bool FigureBotCombat::HasArrow(Character& figure) {
    BowController* bow = figure._BowController.get();
    return bow && bow->HasArrow();
}

int FigureBotCombat::ArrowCount(Character& figure) {
    BowController* bow = figure._BowController.get();
    return bow ? bow->ArrowCount() : 0;
}

void FigureBotCombat::RaiseBow(Character& figure) {
    if (BowController* bow = figure._BowController.get()) bow->SetIsActive(true);
}

void FigureBotCombat::LowerBow(Character& figure) {
    if (BowController* bow = figure._BowController.get()) bow->ClearActive();
}

void FigureBotCombat::ThrowArrow(Character& figure) {
    if (BowController* bow = figure._BowController.get()) bow->ThrowArrow();
}

// Unlike the bow calls, this makes no check for a bow and reports no result: a caller sees whether
// an arrow was made only by comparing stock or ArrowCount.
void FigureBotCombat::CraftArrow(Character& figure, ArrowType arrow, BlockType material) {
    Anvil::CraftArrow(&figure, arrow, material);
}

std::vector<GameObject*> FigureBotCombat::Anvils(Map& map) {
    std::vector<GameObject*> out;
    // The map's list can still hold empty references or anvils already marked for destruction;
    // both are skipped. The pointers handed out own nothing.
    for (const Ref<Anvil>& anvil : map.Anvils())
        if (Anvil* a = anvil.get(); a && !a->gameObject().isDestroyPending()) out.push_back(&a->gameObject());
    return out;
}

std::shared_ptr<BotCombat> MakeBotCombat() { return std::make_shared<FigureBotCombat>(); }

}  // namespace isle
