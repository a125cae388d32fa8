#pragma once
// Base of every component. The world calls the lifecycle steps below at fixed
// points; a component overrides the ones it needs. Order for one component:
//
//   1. Awake        once, when its object is first active in the hierarchy
//   2. OnEnable     after Awake, and whenever it becomes enabled and active
//   3. Start        once, before its first Update (or FixedUpdate)
//   4. FixedUpdate  every physics step (0.02 s of game time)
//      Update       every frame
//      LateUpdate   every frame, after routines and tweens
//   5. OnDisable    when it stops being enabled and active
//   6. OnDestroy    at the end of the frame in which it (or its object) was
//                   destroyed, if Awake ran
//   OnApplicationQuit, before the teardown at quit.
//   OnTriggerEnter/Exit and OnCollisionEnter, after the physics step that saw them.
//
// Concrete types put ISLE_COMPONENT(Type) in their class body and list their
// authored fields in VisitFields (see Fields.h).

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>

#include "platform/core/Fields.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace isle {

class GameObject;
class Transform;
class World;
struct Time;
class Collider;
struct Collision;

class Component : public Anchored {
public:
    Component() = default;
    ~Component() override;

    GameObject& gameObject() const { return *object_; }
    Transform& transform() const;
    World& world() const;
    const Time& time() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;
    bool awoken() const { return awoken_; }

    virtual const char* TypeName() const = 0;
    // A fresh, default-constructed component of the same concrete type.
    virtual std::unique_ptr<Component> NewOfSameType() const = 0;
    virtual void VisitFields(FieldVisitor&) {}

    // Which of FixedUpdate, Update and LateUpdate the concrete type overrides,
    // as bits: the world calls only those (most of a scene, such as a map's
    // blocks, has none). Stated by ISLE_COMPONENT; all three otherwise.
    enum UpdatePhaseBits : uint8_t { kFixedUpdatePhase = 1, kUpdatePhase = 2, kLateUpdatePhase = 4, kAllUpdatePhases = 7 };
    virtual uint8_t UpdatePhases() const { return kAllUpdatePhases; }

    // Lifecycle (see the table above).
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationQuit() {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}
    virtual void OnCollisionEnter(const Collision&) {}

    // Routines owned by this component (see Routine.h).
    RoutineId StartRoutine(RoutineStep step);
    void StopRoutine(RoutineId id);
    void StopAllRoutines();
    // Runs `fn` once after `delay` seconds of game time (real time when
    // `realTime`), never inside this call, even for a delay of 0.
    RoutineId Invoke(std::function<void()> fn, float delay, bool realTime = false);
    // Runs `fn` after `delay`, then every `rate` seconds of game time.
    RoutineId InvokeRepeating(std::function<void()> fn, float delay, float rate);

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

private:
    friend class World;
    friend class GameObject;
    GameObject* object_ = nullptr;
    size_t slot_ = SIZE_MAX;  // index in the world's component list
    // Index in each of the world's update-step lists (kNoPhaseSlot: not in it).
    static constexpr uint32_t kNoPhaseSlot = UINT32_MAX;
    uint32_t phaseSlots_[3] = {kNoPhaseSlot, kNoPhaseSlot, kNoPhaseSlot};
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    bool enabledInWorld_ = false;  // OnEnable ran and OnDisable has not
    bool destroyPending_ = false;
    bool onDestroyRan_ = false;
    uint32_t routineCount_ = 0;
};

#define ISLE_COMPONENT(Type)                                                          \
public:                                                                               \
    static constexpr const char* kTypeName = #Type;                                   \
    const char* TypeName() const override { return kTypeName; }                       \
    std::unique_ptr<::isle::Component> NewOfSameType() const override {               \
        return std::make_unique<Type>();                                              \
    }                                                                                 \
    /* A type derived from this one without its own declaration says all three. */   \
    uint8_t UpdatePhases() const override {                                           \
        using Base = ::isle::Component;                                               \
        if (typeid(*this) != typeid(Type)) return kAllUpdatePhases;                   \
        return uint8_t(                                                               \
            (std::is_same_v<decltype(&Type::FixedUpdate), void (Base::*)()> ? 0 : kFixedUpdatePhase) | \
            (std::is_same_v<decltype(&Type::Update), void (Base::*)()> ? 0 : kUpdatePhase) |           \
            (std::is_same_v<decltype(&Type::LateUpdate), void (Base::*)()> ? 0 : kLateUpdatePhase));   \
    }                                                                                 \
                                                                                      \
public:

}  // namespace isle
