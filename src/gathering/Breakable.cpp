/*
 * Holds what breakables share: hit feedback, the dead mark, thrown pickups and the timed return. A
 * subclass calls Damage for the feedback, takes off the health itself and calls Kill once none is
 * left; Kill schedules the virtual Restore. Awake has to come first, because Restore and Pop go
 * back to the health and scale it records.
 */
#include "gathering/Breakable.h"

#include <array>
#include <string>
#include <string_view>

#include "characters/Player.h"
#include "flow/Map.h"
#include "gathering/BreakableRoster.h"
#include "gathering/Pickup.h"
#include "gathering/RoundMap.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/tween/Tweens.h"
#include "services/QVManager.h"
#include "services/SoundManager.h"
#include "services/VibrationManager.h"

namespace isle {

void Breakable::VisitFields(FieldVisitor& v) {
    v("breakType", _breakType);
    v("health", _health);
    v("restoreDuration", _restoreDuration);
    v("pickup", _pickup);
}

void Breakable::Awake() {
    QVBehaviour::Awake();
    _initScale = transform().localScale();
    _initHealth = _health;
    BreakableRoster::Of(world()).Add(*this);
}

void Breakable::OnDestroy() {
    QVBehaviour::OnDestroy();
    // FindSystem, unlike Of, does not create a roster just to leave it.
    if (BreakableRoster* roster = world().FindSystem<BreakableRoster>()) roster->Remove(*this);
}

void Breakable::KeepForPlayer(GameObject& keeper) { _keptBy = &keeper; }

bool Breakable::MayBeBrokenBy(const Character* by) const {
    // The reference empties when the keeper is destroyed, which lifts the restriction without a
    // further call. Until then a null `by`, or a missing player, means no.
    if (!_keptBy) return true;
    Player* player = PLAYER.get();
    return by && player && by == player->_Character();
}

void Breakable::Damage(float) {
    QVManager* qv = QVManager::instance.get();
    // Ends only the feedback; the subclass still takes the damage.
    if (!qv) return;
    if (VibrationManager* haptics = qv->vibrationManager.get()) haptics->SoftImpact(0.03f, "");
    Random& random = world().random();
    // Every hit plays one: the names are kept, not built.
    static constexpr std::array<std::string_view, 3> kPickaxe = {"Pickaxe1", "Pickaxe2", "Pickaxe3"};
    static constexpr std::array<std::string_view, 2> kAxe = {"Axe1", "Axe2"};
    std::string_view sound;
    float volume = 1;
    if (_breakType == BreakType::Pickaxe) {
        // Range leaves out its upper bound for integers: 1 to 3 here, less 1, gives index 0 to 2.
        sound = kPickaxe[size_t(random.Range(1, 4) - 1)];
    } else {
        sound = kAxe[size_t(random.Range(1, 3) - 1)];
        volume = 0.5f;
    }
    if (SoundManager* sounds = qv->soundManager.get())
        sounds->PlayEffect(sound, volume, random.Range(0.6f, 1.0f), "", 0.03f);
}

void Breakable::Kill() {
    _isDead = true;
    Map* map = RoundMap(*this);
    // No round: only a breakable whose object stays active can come back.
    if (!map)
        log::Warn("Breakable '" + gameObject().name() + "': no map to schedule its return on; it schedules its own");
    QVBehaviour& host = map ? static_cast<QVBehaviour&>(*map) : *this;
    // Holds a Ref, not a bare pointer, since the map can outlive this object: a crate is destroyed
    // 2.25 s after breaking, well before the default 20 s are up.
    host.InvokeCallback(_restoreDuration, [self = Ref<Breakable>(this)] {
        if (Breakable* b = self.get()) b->Restore();
    });
}

void Breakable::SpawnPickup(const glm::vec3& position) {
    GameObject* tpl = _pickup.get();
    if (!tpl) {
        log::Error("Breakable '" + gameObject().name() + "': no pickup template; nothing dropped");
        return;
    }
    GameObject* parent = RoundMapObject(*this);
    for (int i = 0; i < PickupCount; ++i) {
        GameObject* clone = world().Instantiate(*tpl, position, glm::quat(1, 0, 0, 0), parent);
        // The clones share one position and differ in force: three get 0.5, 1 and 1.5.
        if (Pickup* p = clone ? clone->GetComponent<Pickup>() : nullptr) p->SetForce(0.5f + 0.5f * float(i));
    }
}

void Breakable::Restore() {
    _isDead = false;
    // Drops the count left by the last tool blow, so it does not carry over to the next life.
    PickupCount = 1;
    _health = _initHealth;
}

void Breakable::Pop() {
    Transform& t = transform();
    t.SetLocalScale(glm::vec3(0));
    // Taken from Awake's record, not the current scale, so repeated pops cannot drift: a scale of
    // 2 grows to 2.4 and settles at 2.
    const glm::vec3 full = _initScale;
    Tweens::Scale(t, full * 1.2f, 0.3f).OnComplete([&t, full] { Tweens::Scale(t, full, 0.1f); });
}

void Breakable::Punch() { Tweens::PunchRotation(transform(), glm::vec3(4), 0.2f, 10, 1); }

}  // namespace isle
