#pragma once
// The world: owner of every scene object (and of the templates they are
// cloned from), the lifecycle dispatcher, the routine scheduler and the main
// loop. One frame, in order:
//
//   input (systems) -> physics steps: FixedUpdate, then each system's step
//   and its contact callbacks -> Update -> routines -> systems (tweens)
//   -> LateUpdate -> render (systems) -> end-of-frame routines
//   -> destruction of what was destroyed this frame -> systems' end of frame
//
// The world is handed each frame's real duration; it never reads a clock.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/AudioOutput.h"
#include "platform/core/EventLog.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/SafeInsets.h"
#include "platform/core/Time.h"

namespace isle {

class PreferenceStore;
class Resources;
class TextKeyboard;
class ComponentRegistry;

// A subsystem that runs at fixed points of the frame (physics, input,
// tweens, rendering, autosave). Systems run in the order they were added.
class WorldSystem {
public:
    virtual ~WorldSystem() = default;
    virtual void BeforeFrame() {}                // input sampling
    virtual void PhysicsStep(float /*dt*/) {}    // after FixedUpdate, once per step
    virtual void AfterUpdate() {}                // after Update and routines: tweens
    virtual void Render() {}
    virtual void EndOfFrame() {}                 // after destruction
    virtual void OnObjectDestroyed(GameObject&) {}
};

struct ScreenInfo {
    int width = 1248;
    int height = 2688;
};

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // --- objects -----------------------------------------------------------
    // A new active object at the root, or under `parent`.
    GameObject& CreateObject(std::string name, GameObject* parent = nullptr);
    // Deep copy of `original` and its descendants. References that point
    // inside the copied tree are remapped to the copies; others stay. With a
    // position/rotation the clone is placed there in world space; otherwise it
    // keeps the original's local placement under `parent`. Null (logged) when
    // the original has a component of an unclonable type.
    GameObject* Instantiate(const GameObject& original, GameObject* parent = nullptr);
    GameObject* Instantiate(const GameObject& original, const glm::vec3& position, const glm::quat& rotation,
                            GameObject* parent = nullptr);
    // Template trees belong to the resource system: never active, never run.
    GameObject& CreateTemplateObject(std::string name, GameObject* parent = nullptr);
    GameObject* InstantiateTemplate(const GameObject& original, GameObject* parent);

    // Destruction takes effect at the end of the frame (or at the next
    // FlushDestroyed outside a frame).
    void Destroy(GameObject* object);
    void Destroy(Component* component);
    // Runs pending destructions now. The loop calls it; tests may too.
    void FlushDestroyed();

    // Root objects, in creation order.
    std::vector<GameObject*> RootObjects() const;
    GameObject* Find(std::string_view name) const;  // first active scene object with that name
    size_t ObjectCount() const { return liveObjects_; }

    // --- the loop ----------------------------------------------------------
    void Frame(float realDelta);
    // Application quit: OnApplicationQuit everywhere, then tears the scene
    // down and saves the preferences if anything changed since the last save.
    void Quit();
    bool quitting() const { return quitting_; }
    bool quitRequested() const { return quitRequested_; }
    void RequestQuit() { quitRequested_ = true; }

    Time& time() { return time_; }
    const Time& time() const { return time_; }
    Random& random() { return random_; }
    // For what only shows (particles, a camera's shake): a stream of its
    // own, so that an effect added or tuned never changes how a seeded
    // round plays.
    Random& effectsRandom() { return effectsRandom_; }
    EventLog& events() { return events_; }
    // Writes one line of the event log (EventLog.h) at the current game time.
    void Emit(std::string_view event) { events_.Emit(time_.time, event); }
    void Emit(std::string_view event, const nlohmann::json& fields) { events_.Emit(time_.time, event, fields); }
    ScreenInfo& screen() { return screen_; }
    // The screen's edges that the system covers (SafeInsets.h); none by default.
    SafeInsets& safeInsets() { return safeInsets_; }
    const SafeInsets& safeInsets() const { return safeInsets_; }

    // --- services ----------------------------------------------------------
    PreferenceStore& prefs();
    void SetPreferenceStore(std::unique_ptr<PreferenceStore> store);
    Resources& resources();
    void SetAssetRoot(std::filesystem::path root);
    ComponentRegistry& components();
    // Sound output: silent unless the program installs a device. The output
    // must outlive the world's sources (install it before building the scene).
    AudioOutput& audio() { return audio_ ? *audio_ : silentAudio_; }
    SilentAudio& silentAudio() { return silentAudio_; }
    void SetAudio(AudioOutput* output) { audio_ = output; }
    // Haptic feedback, or null where the platform has none.
    Haptics* haptics() const { return haptics_; }
    void SetHaptics(Haptics* h) { haptics_ = h; }
    // The on-screen text keyboard, or null where the platform has none.
    TextKeyboard* keyboard() const { return keyboard_; }
    void SetKeyboard(TextKeyboard* keyboard) { keyboard_ = keyboard; }

    void AddSystem(WorldSystem* system) { systems_.push_back(system); }
    void RemoveSystem(WorldSystem* system);
    // The world's own instance of a system type, made (with `S(World&)`) and
    // added on first use; it lives as long as the world.
    template <class S>
    S& GetOrCreateSystem() {
        if (S* s = FindSystem<S>()) return *s;
        auto owned = std::make_unique<S>(*this);
        S& s = *owned;
        ownedSystems_.push_back(std::move(owned));
        AddSystem(&s);
        return s;
    }
    template <class S>
    S* FindSystem() const {
        // Components ask for their systems every frame: a found one is
        // remembered by type. Systems are only ever added at the end, so the
        // first match never changes once found.
        const std::type_info* type = &typeid(S);
        for (const auto& [t, found] : foundSystems_)
            if (t == type) return static_cast<S*>(found);
        for (auto& s : ownedSystems_)
            if (auto* p = dynamic_cast<S*>(s.get())) {
                foundSystems_.emplace_back(type, p);
                return p;
            }
        return nullptr;
    }

    // --- routines (used by Component) --------------------------------------
    RoutineId StartRoutine(Component& owner, RoutineStep step);
    void StopRoutine(RoutineId id);
    void StopRoutines(Component& owner);

private:
    friend class GameObject;
    friend class Component;

    struct RoutineEntry {
        RoutineId id;
        Component* owner;
        RoutineStep step;
        Wait wait;
        double resumeAt;
        int64_t frameScheduled;
        bool cancelled = false;
    };

    GameObject& NewObject(std::string name, GameObject* parent, bool isTemplate);
    void Register(Component& c);
    void Unregister(Component& c);
    void RefreshActivity(GameObject& root);
    void Activate(GameObject& o);
    void Deactivate(GameObject& o);
    void AwakeAndEnable(Component& c);
    void EnableInWorld(Component& c);
    void DisableInWorld(Component& c);
    void QueueStart(Component& c);
    void RunPendingStarts();
    void RunFixedSteps();
    void RunRoutines(bool endOfFrame);
    void Schedule(RoutineEntry& entry, const Wait& wait);
    void DestroyNow(GameObject& o);
    void DestroyComponentNow(Component& c);
    GameObject* CloneTree(const GameObject& original, GameObject* parent, bool asTemplate,
                          const glm::vec3* position, const glm::quat* rotation);
    void Compact();

    std::vector<std::unique_ptr<GameObject>> objects_;
    size_t liveObjects_ = 0;
    std::vector<Component*> behaviours_;
    // For each update step, the components whose type has it, in creation
    // order: a frame's loops walk only these, not every block of a map.
    std::vector<Component*> phaseLists_[3];
    std::vector<Component*> pendingStarts_;
    std::vector<Ref<GameObject>> destroyQueue_;
    std::vector<Ref<Component>> destroyComponentQueue_;
    // Stable addresses: a step may start routines while the list is walked.
    std::vector<std::unique_ptr<RoutineEntry>> routines_;
    RoutineId lastRoutineId_ = 0;
    bool needsRoutineCompaction_ = false;
    bool needsCompaction_ = false;
    // The lowest emptied slot of each list (objects_, behaviours_, then the
    // three update lists), or SIZE_MAX: compaction starts there, since the
    // objects that come and go (pickups, arrows, effects) are mostly the
    // newest, at the ends of lists that hold every block of the map.
    size_t firstHole_[5] = {SIZE_MAX, SIZE_MAX, SIZE_MAX, SIZE_MAX, SIZE_MAX};
    bool tearingDown_ = false;

    std::vector<WorldSystem*> systems_;
    std::vector<std::unique_ptr<WorldSystem>> ownedSystems_;
    mutable std::vector<std::pair<const std::type_info*, WorldSystem*>> foundSystems_;  // FindSystem's finds
    Time time_;
    Random random_;
    Random effectsRandom_;
    EventLog events_;
    ScreenInfo screen_;
    SafeInsets safeInsets_;
    bool quitting_ = false;
    bool quitRequested_ = false;

    std::unique_ptr<PreferenceStore> prefs_;
    std::unique_ptr<Resources> resources_;
    std::unique_ptr<ComponentRegistry> registry_;
    std::filesystem::path assetRoot_ = "assets";
    TextKeyboard* keyboard_ = nullptr;
    AudioOutput* audio_ = nullptr;
    SilentAudio silentAudio_;
    Haptics* haptics_ = nullptr;
};

}  // namespace isle
