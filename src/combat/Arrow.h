#pragma once
// An arrow in flight: the bow clones it from its kind's template (rigid body
// and trigger collider on the root) into the round's map. Every physics step
// it flies straight ahead at `speed`, leaving the vertical motion to gravity;
// with a homing rate (`follow`) it turns towards the first character found
// ahead of it. On contact it damages a breakable, knocks a character back and
// credits the shooter, or sticks in anything solid and fades. It never touches
// its own shooter. It is gone `lifeTime` seconds after it starts at the latest.

#include "foundation/QVBehaviour.h"

namespace isle {

class Character;
class Collider;
class Rigidbody;

class Arrow : public QVBehaviour {
    ISLE_COMPONENT(Arrow)
    static constexpr float BREAK_DAMAGE = 10;
    static constexpr float KNOCKBACK_DURATION = 0.5f;
    // The homing search: a sphere of this radius, centred this far ahead.
    static constexpr float SEARCH_RADIUS = 6;
    static constexpr float SEARCH_AHEAD = 6;
    static constexpr float STUCK_FADE_DELAY = 5;
    static constexpr float FADE_DURATION = 0.5f;

    // The kind's values, from its template.
    float speed = 0;  // horizontal, units per second
    float force = 0;  // knockback strength before the shooter's multiplier
    bool invincible = false;  // goes on through breakables and never sticks
    int lifeTime = 6;         // seconds
    Ref<GameObject> fxHit;           // effect template cloned where a character is hit
    Ref<GameObject> collisionBonus;  // inactive child: a wider catch, shown on the player's arrows
    Ref<GameObject> followTrail;     // inactive child: the trail of a homing arrow

    // Set by the bow right after cloning, and by whoever makes it home.
    float forceMultiplier = 1;
    Ref<Character> Origin;
    float follow = 0;  // homing turn rate, degrees per second; 0 flies straight

    Ref<Rigidbody> rb;
    Ref<Character> target;

    void VisitFields(FieldVisitor& v) override;
    void Start() override;
    void FixedUpdate() override;
    void OnTriggerEnter(Collider& other) override;

    // Removes the arrow at the end of the frame; it reacts to nothing more.
    void DestroyObject();
    // Flying (not stuck and not spent).
    bool flying() const { return _flight && !_spent; }
    bool stuck() const { return !_flight; }
    bool spent() const { return _spent; }

private:
    void Fly();
    void Home();
    void HitCharacter(Character& c);
    void Stick();
    bool _flight = true;
    bool _spent = false;  // destroyed: later contacts of the same step are ignored
};

}  // namespace isle
