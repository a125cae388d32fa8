#pragma once
// One step of a tutorial chain that a map template carries: the first step's
// object is active, every later one inactive until its predecessor wakes it.
// A step shows one of the game menu's hints (`tutos`) `delayNextTuto` seconds
// after it first runs, and ends when a character walks into its trigger
// collider, when `objectToBreak` is broken, or (with `tutoArrow`) when the
// player's selected arrow kind is `arrow`. Ending wakes the next step
// `delayNextTuto` seconds later and removes this step's object 0.1 s after
// that; the hint stays up until the game menu hides its hints.
//
// All delays are game time on this step, so a step removed early (a new map)
// takes its pending work with it.
//
// A step waits for the player to do something, so what it waits to see
// broken is kept for the player's figure while the step lives: from the
// moment the chain starts, a bot's blow or arrow cannot break it first (and
// the bots leave it alone). Otherwise the step would end on another's break
// and leave its hint asking the player for a stone that is gone, with none
// mined for the arrow the next step asks for.

#include "flow/GameTypes.h"
#include "foundation/QVBehaviour.h"

namespace isle {

class Breakable;
class Collider;

class FingerTuto : public QVBehaviour {
    ISLE_COMPONENT(FingerTuto)
    static constexpr float REMOVE_AFTER_NEXT = 0.1f;
    static constexpr float PULSE_DURATION = 0.2f;  // each way

    Ref<FingerTuto> nextStepTuto;
    Ref<GameObject> objectCTA;  // what BouceObject pulses
    float scaleObjectCTA = 0.9f;
    Ref<Breakable> objectToBreak;
    bool tutoArrow = false;
    ArrowType arrow = ArrowType::Wood;
    float delayNextTuto = 0;  // seconds
    int UITuto = -1;          // index into the game menu's hints; -1: none

    void VisitFields(FieldVisitor& v) override;
    // Shows the hint after the delay, and keeps the breakables of this step
    // and every later one for the player (the first step, at the round's
    // start, does so for the whole chain).
    void Start() override;
    void Update() override;
    void OnTriggerEnter(Collider& other) override;

    // Ends the step. Calling it again before the object is gone only
    // schedules work that goes with the object.
    void EndTuto();
    // Pulses objectCTA once, to scaleObjectCTA and back; for scene data to bind.
    void BouceObject();

private:
    void ShowHint();
    void KeepBreakablesForThePlayer();
};

}  // namespace isle
