/*
 * Runs one tutorial step: it reserves breakables, shows a hint after a delay, and watches for the
 * condition that ends the step. Three triggers lead to EndTuto: a broken target, a selected arrow
 * kind, or a character entering the collider. EndTuto schedules two callbacks, one waking the next
 * step and a later one destroying this object.
 */
#include "ui/FingerTuto.h"

#include <set>
#include <string>

#include "characters/Character.h"
#include "characters/Player.h"
#include "combat/BowController.h"
#include "flow/Game.h"
#include "gathering/Breakable.h"
#include "platform/bodies/Collider.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/RectTransform.h"
#include "ui/MenuGame.h"

namespace isle {

void FingerTuto::VisitFields(FieldVisitor& v) {
    v("nextStepTuto", nextStepTuto);
    v("objectCTA", objectCTA);
    v("scaleObjectCTA", scaleObjectCTA);
    v("objectToBreak", objectToBreak);
    v("tutoArrow", tutoArrow);
    v("arrow", arrow);
    v("delayNextTuto", delayNextTuto);
    v("UITuto", UITuto);
}

void FingerTuto::Start() {
    KeepBreakablesForThePlayer();
    if (UITuto >= 0) InvokeCallback(delayNextTuto, [this] { ShowHint(); });
}

void FingerTuto::KeepBreakablesForThePlayer() {
    // The later steps are still inactive: they have not run a frame yet.
    // Each keeps its own breakable for as long as it lives; content that
    // loops the chain back on itself stops the walk at the first repeat.
    std::set<const FingerTuto*> seen;
    // The failed insert ends a looping chain: A, B, C, then A again reserves for A, B and C once
    // each. The target is tied to the step's own object, not to the one running this walk.
    for (FingerTuto* step = this; step && seen.insert(step).second; step = step->nextStepTuto.get())
        if (Breakable* target = step->objectToBreak.get()) target->KeepForPlayer(step->gameObject());
}

void FingerTuto::ShowHint() {
    MenuGame* round = GAME ? GAME->menuGame.get() : nullptr;
    if (!round) return;
    // Start calls this only for an index of zero or more, so the cast cannot wrap. With three
    // hints, 2 is the last valid index; the size test must come before the element is read.
    if (size_t(UITuto) >= round->tutos.size() || !round->tutos[size_t(UITuto)]) {
        log::Error("FingerTuto '" + gameObject().name() + "': UITuto " + std::to_string(UITuto) +
                   " names no hint (the game menu has " + std::to_string(round->tutos.size()) + "); none is shown");
        return;
    }
    round->tutos[size_t(UITuto)]->SetActive(true);
}

void FingerTuto::Update() {
    // Polled every frame, so a condition that stays true calls EndTuto again until the object is
    // gone.
    if (Breakable* target = objectToBreak.get(); target && target->_isDead) EndTuto();
    if (tutoArrow) {
        Player* player = PLAYER.get();
        Character* figure = player ? player->_Character() : nullptr;
        BowController* bow = figure ? figure->_BowController.get() : nullptr;
        if (bow && bow->CurrentArrowType == arrow) EndTuto();
    }
}

void FingerTuto::OnTriggerEnter(Collider& other) {
    // Any character counts, a bot's as well as the player's.
    if (other.gameObject().GetComponent<Character>()) EndTuto();
}

void FingerTuto::EndTuto() {
    if (nextStepTuto) {
        Ref<FingerTuto> next = nextStepTuto;
        InvokeCallback(delayNextTuto, [next] {
            if (FingerTuto* step = next.get()) step->gameObject().SetActive(true);
        });
    }
    // Must come later than the wake-up, because destroying this object drops its pending
    // callbacks. With a delay of 1.5 s, the next step wakes at 1.5 s and this one goes at 1.6 s.
    InvokeCallback(delayNextTuto + REMOVE_AFTER_NEXT, [this] { world().Destroy(&gameObject()); });
}

void FingerTuto::BouceObject() {
    GameObject* cta = objectCTA.get();
    if (!cta) return;
    // A widget pulses its rect; anything else its transform.
    if (RectTransform* rect = cta->GetComponent<RectTransform>()) {
        // Two yoyo loops make one pulse: 0.2 s to the target scale and 0.2 s back to the starting
        // one.
        Tweens::To<glm::vec2>(
            world(), [rect] { return rect->scale; }, [rect](const glm::vec2& s) { rect->scale = s; },
            glm::vec2(scaleObjectCTA), PULSE_DURATION)
            .SetLoops(2, LoopType::Yoyo)
            .SetTarget(*rect);
        return;
    }
    Tweens::Scale(cta->transform(), scaleObjectCTA, PULSE_DURATION).SetLoops(2, LoopType::Yoyo);
}

}  // namespace isle
