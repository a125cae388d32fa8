/*
 * Keeps the objects of one world, their components and their routines, and drives them frame by
 * frame. New and cloned objects go into objects_, RefreshActivity wakes or silences them, and
 * registered components sit in per-phase lists that Frame walks for the update calls. Destruction
 * is normally queued and carried out near the end of Frame, so pointers stay good during the
 * callbacks. Removal leaves null holes in the lists, which running loops skip by index, and
 * Compact closes them later. Each list position is mirrored in the object or component itself, so
 * both must change together.
 */
#include "platform/core/World.h"

#include <algorithm>

#include "platform/content/ComponentRegistry.h"
#include "platform/content/Resources.h"
#include "platform/core/Log.h"
#include "platform/prefs/PreferenceStore.h"

namespace isle {

// ---------------------------------------------------------------------------
// Construction and teardown

World::World() = default;

World::~World() {
    // Makes a Destroy called from a teardown callback take effect at once, since no later frame
    // will flush the queue.
    tearingDown_ = true;
    // Scene first (its components may still read templates), then templates.
    for (bool templates : {false, true})
        for (size_t i = 0; i < objects_.size(); ++i) {
            // Children are passed over because DestroyNow takes a whole subtree from its root.
            GameObject* o = objects_[i].get();
            if (o && !o->transform_.parent_ && o->isTemplate_ == templates) DestroyNow(*o);
        }
    // Nothing that was destroyed above may outlive the world's lists.
    resources_.reset();
    systems_.clear();
    foundSystems_.clear();
    ownedSystems_.clear();
}

// A store installed beforehand through SetPreferenceStore is kept; otherwise a default one is made
// on first use. Frame and Quit skip saving while there is none.
PreferenceStore& World::prefs() {
    if (!prefs_) prefs_ = std::make_unique<PreferenceStore>();
    return *prefs_;
}

void World::SetPreferenceStore(std::unique_ptr<PreferenceStore> store) { prefs_ = std::move(store); }

Resources& World::resources() {
    if (!resources_) resources_ = std::make_unique<Resources>(*this, assetRoot_);
    return *resources_;
}

// Dropping the old Resources makes the next resources() call build one for the new root.
// References obtained from resources() before this no longer hold.
void World::SetAssetRoot(std::filesystem::path root) {
    assetRoot_ = std::move(root);
    resources_.reset();
}

ComponentRegistry& World::components() {
    if (!registry_) registry_ = std::make_unique<ComponentRegistry>();
    return *registry_;
}

void World::RemoveSystem(WorldSystem* system) { std::erase(systems_, system); }

// ---------------------------------------------------------------------------
// Objects

GameObject& World::NewObject(std::string name, GameObject* parent, bool isTemplate) {
    // Links the object up but calls nothing on it, so CreateObject and CloneTree can decide when
    // it wakes. slot_ must equal its index in objects_, because DestroyNow frees it by that index.
    auto owned = std::make_unique<GameObject>(*this, std::move(name));
    GameObject& o = *owned;
    o.slot_ = objects_.size();
    o.isTemplate_ = isTemplate;
    objects_.push_back(std::move(owned));
    ++liveObjects_;
    if (parent) {
        // Linked directly rather than through SetParent: a fresh transform is already dirty, so
        // there is no cached placement to invalidate.
        o.transform_.parent_ = &parent->transform_;
        parent->transform_.children_.push_back(&o.transform_);
    }
    return o;
}

// A child of a template becomes a template too, and RefreshActivity then leaves it asleep. With no
// parent the result is a scene root.
GameObject& World::CreateObject(std::string name, GameObject* parent) {
    GameObject& o = NewObject(std::move(name), parent, parent && parent->isTemplate_);
    RefreshActivity(o);
    return o;
}

// With a scene parent the caller still gets a template, but as a root. No RefreshActivity is
// needed, as a template is never wanted active.
GameObject& World::CreateTemplateObject(std::string name, GameObject* parent) {
    if (parent && !parent->isTemplate_) {
        log::Error("World: a template object cannot live under the scene object '" + parent->name() + "'");
        parent = nullptr;
    }
    return NewObject(std::move(name), parent, true);
}

// Roots come out in creation order: new objects are appended and Compact keeps the order.
std::vector<GameObject*> World::RootObjects() const {
    std::vector<GameObject*> roots;
    for (auto& o : objects_)
        if (o && !o->isTemplate_ && !o->transform_.parent_) roots.push_back(o.get());
    return roots;
}

// A linear scan that returns the earliest created match. Inactive objects are not found, and
// neither are templates, which are never activated here.
GameObject* World::Find(std::string_view name) const {
    for (auto& o : objects_)
        if (o && o->activeInHierarchy_ && o->name_ == name) return o.get();
    return nullptr;
}

// ---------------------------------------------------------------------------
// Activity and the lifecycle

void World::Register(Component& c) {
    c.slot_ = behaviours_.size();
    behaviours_.push_back(&c);
    // Asked once, at registration, so a later change in the answer has no effect on the lists. Bit
    // 0 stands for FixedUpdate, bit 1 for Update and bit 2 for LateUpdate: a value of 5 puts the
    // component in lists 0 and 2.
    const uint8_t phases = c.UpdatePhases();
    for (size_t k = 0; k < 3; ++k)
        if ((phases >> k) & 1u) {
            c.phaseSlots_[k] = uint32_t(phaseLists_[k].size());
            phaseLists_[k].push_back(&c);
        }
}

// Entries are nulled, not erased, so a loop that is walking the list by index neither skips nor
// repeats a neighbour. Checking that the slot really holds this component makes a repeated call
// harmless. In firstHole_, index 0 belongs to objects_, 1 to behaviours_ and 2 to 4 to the phase
// lists.
void World::Unregister(Component& c) {
    if (c.slot_ < behaviours_.size() && behaviours_[c.slot_] == &c) {
        behaviours_[c.slot_] = nullptr;
        firstHole_[1] = std::min(firstHole_[1], c.slot_);
    }
    c.slot_ = SIZE_MAX;
    for (size_t k = 0; k < 3; ++k) {
        std::vector<Component*>& list = phaseLists_[k];
        const size_t slot = c.phaseSlots_[k];
        if (slot < list.size() && list[slot] == &c) {
            list[slot] = nullptr;
            firstHole_[2 + k] = std::min(firstHole_[2 + k], slot);
        }
        c.phaseSlots_[k] = Component::kNoPhaseSlot;
    }
    // The queue holds plain pointers, and the callers free the component right after this.
    if (c.startQueued_) std::erase(pendingStarts_, &c);
    needsCompaction_ = true;
}

// Brings activeInHierarchy_ in line with what the object's own flags and its parent call for. An
// object whose activeSelf_ is true under an inactive parent stays off until Activate on the parent
// comes back here for it. When nothing changes the call stops at once, leaving that branch
// untouched.
void World::RefreshActivity(GameObject& o) {
    const Transform* parent = o.transform_.parent_;
    bool wanted = !o.isTemplate_ && !o.destroyPending_ && o.activeSelf_ &&
                  (!parent || parent->gameObject().activeInHierarchy_);
    if (wanted == o.activeInHierarchy_) return;
    if (wanted)
        Activate(o);
    else
        Deactivate(o);
}

void World::Activate(GameObject& o) {
    o.activeInHierarchy_ = true;
    // Indices, not iterators: an Awake may add components or deactivate us.
    for (size_t i = 0; i < o.components_.size(); ++i) {
        // If an earlier callback deactivated the object, Deactivate has already run over it; going
        // on would enable components of an inactive object.
        if (!o.activeInHierarchy_) return;
        AwakeAndEnable(*o.components_[i]);
    }
    // A copy, because callbacks in the children may re-parent objects and change children_ during
    // the loop.
    auto children = o.transform_.children_;
    for (Transform* child : children) {
        if (!o.activeInHierarchy_) return;
        RefreshActivity(child->gameObject());
    }
}

// The flag falls before any OnDisable runs, so a routine started from that callback is refused by
// StartRoutine. Routines are stopped for disabled components as well, since disabling alone does
// not end them here.
void World::Deactivate(GameObject& o) {
    o.activeInHierarchy_ = false;
    for (size_t i = 0; i < o.components_.size(); ++i) {
        Component& c = *o.components_[i];
        if (c.enabledInWorld_) DisableInWorld(c);
        StopRoutines(c);
    }
    auto children = o.transform_.children_;
    for (Transform* child : children) RefreshActivity(child->gameObject());
}

// Awake runs once, even for a component that is disabled. The conditions are read after it because
// Awake may disable or destroy the component or deactivate its object, and enabledInWorld_ keeps
// OnEnable from running twice in a row.
void World::AwakeAndEnable(Component& c) {
    if (c.destroyPending_) return;
    if (!c.awoken_) {
        c.awoken_ = true;
        c.Awake();
    }
    if (c.enabled_ && c.object_->activeInHierarchy_ && !c.enabledInWorld_ && !c.destroyPending_) EnableInWorld(c);
}

// Start is queued even if OnEnable has just switched the component off again; RunPendingStarts
// skips it then, and the next enabling queues it anew.
void World::EnableInWorld(Component& c) {
    c.enabledInWorld_ = true;
    c.OnEnable();
    QueueStart(c);
}

void World::DisableInWorld(Component& c) {
    c.enabledInWorld_ = false;
    c.OnDisable();
}

// Start runs at most once per component, and startQueued_ keeps it from being queued twice.
void World::QueueStart(Component& c) {
    if (c.started_ || c.startQueued_ || c.slot_ == SIZE_MAX) return;
    c.startQueued_ = true;
    pendingStarts_.push_back(&c);
}

void World::RunPendingStarts() {
    while (!pendingStarts_.empty()) {
        std::vector<Component*> batch;
        // The queue is swapped out so that a Start may create or enable other components while the
        // batch is walked. Those land in the emptied queue and are started by the next round of
        // the outer loop, within this same call.
        batch.swap(pendingStarts_);
        for (Component* c : batch) {
            // Cleared before the skip below, or a component passed over here could never be queued
            // again.
            c->startQueued_ = false;
            // A component disabled since it was queued starts when next enabled.
            if (c->started_ || !c->enabledInWorld_) continue;
            c->started_ = true;
            c->Start();
        }
    }
}

// ---------------------------------------------------------------------------
// Destruction

void World::Destroy(GameObject* object) {
    // Marks the whole subtree at once, so a later Destroy on one of its children does nothing.
    // Apart from teardown the object lives on until the queue is flushed, and while it stays
    // enabled its components still get their updates.
    if (!object || object->destroyPending_) return;
    struct Mark {
        static void Run(GameObject& o) {
            o.destroyPending_ = true;
            for (Transform* c : o.transform_.children_) Run(c->gameObject());
        }
    };
    Mark::Run(*object);
    destroyQueue_.emplace_back(object);
    if (tearingDown_) FlushDestroyed();
}

void World::Destroy(Component* component) {
    if (!component || component->destroyPending_) return;
    component->destroyPending_ = true;
    destroyComponentQueue_.emplace_back(component);
    if (tearingDown_) FlushDestroyed();
}

// Callbacks run from here may destroy more, so both queues are swapped out before being walked and
// the loop repeats until they stay empty. The Refs cover targets that die early: if A and B are
// both queued and B is then parented under A, destroying A takes B with it and B's entry reads as
// null.
void World::FlushDestroyed() {
    while (!destroyQueue_.empty() || !destroyComponentQueue_.empty()) {
        std::vector<Ref<Component>> components;
        components.swap(destroyComponentQueue_);
        for (auto& ref : components)
            if (Component* c = ref.get()) DestroyComponentNow(*c);
        std::vector<Ref<GameObject>> objects;
        objects.swap(destroyQueue_);
        for (auto& ref : objects)
            if (GameObject* o = ref.get()) DestroyNow(*o);
    }
    if (needsCompaction_) Compact();
}

// The order matters: OnDisable and OnDestroy need a live component, and the routines and lists
// must let go of its plain pointer before the memory is freed. A component that never awoke gets
// no OnDestroy.
void World::DestroyComponentNow(Component& c) {
    if (c.enabledInWorld_) DisableInWorld(c);
    StopRoutines(c);
    if (c.awoken_ && !c.onDestroyRan_) {
        // Set before the call, so a nested destruction cannot run OnDestroy a second time.
        c.onDestroyRan_ = true;
        c.OnDestroy();
    }
    Unregister(c);
    auto& list = c.object_->components_;
    auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == &c; });
    if (it != list.end()) list.erase(it);  // frees it
}

// Each stage finishes for the whole subtree before the next begins: disable, OnDestroy, tell the
// systems, unlink, free. A callback in one object can thus still reach the others, as none of the
// subtree's memory is released until the last loop.
void World::DestroyNow(GameObject& root) {
    std::vector<GameObject*> subtree;
    struct Collect {
        static void Run(GameObject& o, std::vector<GameObject*>& out) {
            // Also turns a Destroy on any of these objects from the callbacks below into a no-op.
            o.destroyPending_ = true;
            out.push_back(&o);
            for (Transform* c : o.transform_.children_) Run(c->gameObject(), out);
        }
    };
    Collect::Run(root, subtree);

    for (GameObject* o : subtree) {
        o->activeInHierarchy_ = false;
        for (size_t i = 0; i < o->components_.size(); ++i) {
            Component& c = *o->components_[i];
            if (c.enabledInWorld_) DisableInWorld(c);
            StopRoutines(c);
        }
    }
    for (GameObject* o : subtree)
        for (size_t i = 0; i < o->components_.size(); ++i) {
            Component& c = *o->components_[i];
            c.destroyPending_ = true;
            if (c.awoken_ && !c.onDestroyRan_) {
                c.onDestroyRan_ = true;
                c.OnDestroy();
            }
        }
    for (GameObject* o : subtree)
        for (size_t k = 0; k < systems_.size(); ++k) systems_[k]->OnObjectDestroyed(*o);

    // Only the root has a parent outside the subtree whose child list must be mended. The links
    // inside are simply cleared, so no destructor finds a transform that has already been freed.
    root.transform_.DetachFromParent();
    for (GameObject* o : subtree) {
        for (auto& c : o->components_) Unregister(*c);
        o->transform_.children_.clear();
        o->transform_.parent_ = nullptr;
    }
    for (GameObject* o : subtree) {
        size_t slot = o->slot_;
        // Frees the object and its components but keeps the slot as a hole, so the other slot_
        // values remain right until Compact.
        objects_[slot].reset();
        firstHole_[0] = std::min(firstHole_[0], slot);
        --liveObjects_;
    }
    needsCompaction_ = true;
}

void World::Compact() {
    needsCompaction_ = false;
    // Slots below a list's first hole keep their place: only the rest moves down.
    if (size_t n = firstHole_[0]; n < objects_.size()) {
        // With A, hole, B, hole, C and a first hole at 1, B moves to 1 and C to 2, and the list
        // shrinks to 3. Order is preserved, which keeps the order of calls stable.
        for (size_t i = n; i < objects_.size(); ++i)
            if (objects_[i]) {
                // Must come before the move, which leaves objects_[i] empty.
                objects_[i]->slot_ = n;
                objects_[n++] = std::move(objects_[i]);
            }
        objects_.resize(n);
    }
    if (size_t n = firstHole_[1]; n < behaviours_.size()) {
        for (size_t i = n; i < behaviours_.size(); ++i)
            if (behaviours_[i]) {
                behaviours_[i]->slot_ = n;
                behaviours_[n++] = behaviours_[i];
            }
        behaviours_.resize(n);
    }
    for (size_t k = 0; k < 3; ++k) {
        std::vector<Component*>& list = phaseLists_[k];
        size_t n = firstHole_[2 + k];
        if (n >= list.size()) continue;
        for (size_t i = n; i < list.size(); ++i)
            if (list[i]) {
                list[i]->phaseSlots_[k] = uint32_t(n);
                list[n++] = list[i];
            }
        list.resize(n);
    }
    // SIZE_MAX means no hole: it is beyond any list size, so the next Compact skips that list, and
    // std::min replaces it with the first real hole.
    std::fill(std::begin(firstHole_), std::end(firstHole_), SIZE_MAX);
}

// ---------------------------------------------------------------------------
// Cloning

namespace {

// Where each original of the cloned tree went. Filled in creation order, then
// sorted once: a pickup's clone has a handful of entries and a map's thousands,
// and neither wants a hash node allocated per object and component.
template <class T>
struct CloneMap {
    std::vector<std::pair<const T*, T*>> entries;
    void Sort() { std::sort(entries.begin(), entries.end()); }
    // The copy of `original`, or nullptr when it lies outside the tree.
    T* Find(const T* original) const {
        // A binary search, so Sort must have run after the last entry was added. A null original
        // matches no entry and gives nullptr.
        auto it = std::lower_bound(entries.begin(), entries.end(), original,
                                   [](const std::pair<const T*, T*>& e, const T* key) { return e.first < key; });
        return it != entries.end() && it->first == original ? it->second : nullptr;
    }
};

struct CloneMaps {
    CloneMap<GameObject> objects;
    CloneMap<Component> components;
};

void CopyField(const FieldType& type, void* dst, const void* src, const CloneMaps& maps);

// Fields are paired by position, so a record must visit its fields in the same order for source
// and copy.
void CopyRecord(const FieldType& type, void* dst, const void* src, const CloneMaps& maps) {
    FieldCollector from, to;
    type.visitRecord(const_cast<void*>(src), from);
    type.visitRecord(dst, to);
    for (size_t i = 0; i < from.entries.size() && i < to.entries.size(); ++i)
        CopyField(*from.entries[i].field.type, to.entries[i].field.ptr, from.entries[i].field.ptr, maps);
}

void CopyField(const FieldType& type, void* dst, const void* src, const CloneMaps& maps) {
    switch (type.kind) {
        case FieldKind::Bool: *static_cast<bool*>(dst) = *static_cast<const bool*>(src); break;
        case FieldKind::Int: *static_cast<int32_t*>(dst) = *static_cast<const int32_t*>(src); break;
        case FieldKind::Float: *static_cast<float*>(dst) = *static_cast<const float*>(src); break;
        case FieldKind::String: *static_cast<std::string*>(dst) = *static_cast<const std::string*>(src); break;
        case FieldKind::Vec2: *static_cast<glm::vec2*>(dst) = *static_cast<const glm::vec2*>(src); break;
        case FieldKind::Vec3: *static_cast<glm::vec3*>(dst) = *static_cast<const glm::vec3*>(src); break;
        case FieldKind::Vec4: *static_cast<glm::vec4*>(dst) = *static_cast<const glm::vec4*>(src); break;
        case FieldKind::Quat: *static_cast<glm::quat*>(dst) = *static_cast<const glm::quat*>(src); break;
        case FieldKind::ObjectRef: {
            auto& from = *static_cast<const Ref<GameObject>*>(src);
            // A reference into the cloned tree is redirected to the matching copy, while one
            // leading outside keeps its target. A clone whose field names its own child gets its
            // own copy of that child, but still shares a target elsewhere in the scene. An absent
            // reference stays absent.
            GameObject* copy = maps.objects.Find(from.get());
            *static_cast<Ref<GameObject>*>(dst) = copy ? Ref<GameObject>(copy) : from;
            break;
        }
        case FieldKind::ComponentRef: {
            // Goes through the type's accessors because the concrete component type behind the
            // field is not known here.
            Component* target = type.getComponent(src);
            Component* copy = maps.components.Find(target);
            type.setComponent(dst, copy ? copy : target);
            break;
        }
        case FieldKind::Asset: type.copyAsset(dst, src); break;
        case FieldKind::Record: CopyRecord(type, dst, src, maps); break;
        case FieldKind::List: {
            // Elements are copied one by one rather than as a block, so references inside a list
            // are redirected too.
            size_t n = type.size(src);
            type.resize(dst, n);
            for (size_t i = 0; i < n; ++i)
                CopyField(*type.element, type.at(dst, i), type.at(const_cast<void*>(src), i), maps);
            break;
        }
    }
}

}  // namespace

// Makes a scene object whether the original is a template or not. Returns nullptr when CloneTree
// refuses.
GameObject* World::Instantiate(const GameObject& original, GameObject* parent) {
    return CloneTree(original, parent, false, nullptr, nullptr);
}

GameObject* World::Instantiate(const GameObject& original, const glm::vec3& position, const glm::quat& rotation,
                               GameObject* parent) {
    return CloneTree(original, parent, false, &position, &rotation);
}

// The copy is itself a template: its components are not registered and nothing in it wakes.
GameObject* World::InstantiateTemplate(const GameObject& original, GameObject* parent) {
    return CloneTree(original, parent, true, nullptr, nullptr);
}

// Works in stages: build all objects and blank components, copy the fields, attach and place the
// root, then wake it. Fields wait for a second pass because a reference may point at something
// that is copied later in the tree.
GameObject* World::CloneTree(const GameObject& original, GameObject* parent, bool asTemplate,
                             const glm::vec3* position, const glm::quat* rotation) {
    if (&original.world_ != this) {
        log::Error("World: cannot clone '" + original.name() + "' from another world");
        return nullptr;
    }
    if (parent && parent->isTemplate_ != asTemplate) {
        log::Error("World: cannot clone '" + original.name() + "' under '" + parent->name() +
                   "': templates and scene objects do not mix");
        return nullptr;
    }
    CloneMaps maps;

    struct Copy {
        World& world;
        CloneMaps& maps;
        bool asTemplate;
        GameObject& Run(const GameObject& src, GameObject* dstParent) {
            GameObject& d = world.NewObject(src.name_, dstParent, asTemplate);
            d.tag_ = src.tag_;
            d.layer_ = src.layer_;
            d.activeSelf_ = src.activeSelf_;
            // Written straight to the members, since a new transform is dirty already and has no
            // cached matrix to spoil. The rotation was normalized when the original received it.
            d.transform_.localPosition_ = src.transform_.localPosition_;
            d.transform_.localRotation_ = src.transform_.localRotation_;
            d.transform_.localScale_ = src.transform_.localScale_;
            maps.objects.entries.emplace_back(&src, &d);
            for (auto& c : src.components_) {
                std::unique_ptr<Component> copy = c->NewOfSameType();
                copy->enabled_ = c->enabled_;
                copy->object_ = &d;
                maps.components.entries.emplace_back(c.get(), copy.get());
                if (!asTemplate) world.Register(*copy);
                d.components_.push_back(std::move(copy));
            }
            for (Transform* child : src.transform_.children_) Run(child->gameObject(), &d);
            return d;
        }
    };
    // The root is attached to its parent only once fully built, so nothing
    // wakes up before every field has been copied and remapped.
    GameObject& root = Copy{*this, maps, asTemplate}.Run(original, nullptr);
    // Copied in creation order (the order of the list before sorting), so
    // the fields are filled as they always were.
    const std::vector<std::pair<const Component*, Component*>> pairs = maps.components.entries;
    // Puts the entries in address order for the binary search in Find.
    maps.objects.Sort();
    maps.components.Sort();
    FieldCollector from, to;  // reused: one allocation per clone, not two per component
    for (auto& [src, dst] : pairs) {
        from.entries.clear();
        to.entries.clear();
        const_cast<Component*>(src)->VisitFields(from);
        dst->VisitFields(to);
        for (size_t i = 0; i < from.entries.size() && i < to.entries.size(); ++i)
            CopyField(*from.entries[i].field.type, to.entries[i].field.ptr, from.entries[i].field.ptr, maps);
    }
    if (parent) {
        // Attaching after the copy also means that cloning an object under its own descendant does
        // not make the recursion meet the new copy.
        root.transform_.parent_ = &parent->transform_;
        parent->transform_.children_.push_back(&root.transform_);
        // Invalidate returns early on a dirty node, so the root is marked clean first to make its
        // worldVersion_ move on.
        root.transform_.worldDirty_ = false;
        root.transform_.Invalidate();
    }
    // World values, so they are set once the parent is known and converted to local ones through
    // it. This comes before the wake-up, so Awake already sees the final placement.
    if (position) root.transform_.SetPosition(*position);
    if (rotation) root.transform_.SetRotation(*rotation);
    if (!asTemplate) RefreshActivity(root);
    return &root;
}

// ---------------------------------------------------------------------------
// Routines

RoutineId World::StartRoutine(Component& owner, RoutineStep step) {
    if (!owner.object_ || !owner.object_->activeInHierarchy_ || owner.destroyPending_) {
        log::Warn(std::string("Routine not started: ") + owner.TypeName() + " on '" +
                  (owner.object_ ? owner.object_->name() : std::string("?")) + "' is not active");
        return 0;
    }
    RoutineId id = ++lastRoutineId_;
    // Counted before the first step runs, so a step that stops its own owner's routines gets past
    // the early return in StopRoutines.
    ++owner.routineCount_;
    auto entry = RoutineEntry{id, &owner, std::move(step), Wait::Done(), 0, 0};
    // The first step runs now, like the rest of the caller's code.
    routines_.push_back(std::make_unique<RoutineEntry>(std::move(entry)));
    // Entries are allocated one by one, so this pointer survives the growth of routines_ when the
    // step starts other routines.
    RoutineEntry* e = routines_.back().get();
    Wait w = e->step();
    // The step may have stopped itself or deactivated its object. The count has been lowered then,
    // and scheduling a Done would lower it twice.
    if (!e->cancelled) Schedule(*e, w);
    return id;
}

void World::Schedule(RoutineEntry& e, const Wait& wait) {
    e.wait = wait;
    e.frameScheduled = time_.frameCount;
    switch (wait.kind) {
        case Wait::Kind::Done:
            e.cancelled = true;
            --e.owner->routineCount_;
            needsRoutineCompaction_ = true;
            break;
        // Counted from the current frame time, not from when the last wait should have ended. A
        // wait of 0.5 set at 2.0 falls due at 2.5; if frames land on 2.4 and 2.6 the step runs at
        // 2.6, and another such wait lasts until 3.1.
        case Wait::Kind::GameSeconds: e.resumeAt = time_.time + wait.seconds; break;
        case Wait::Kind::RealSeconds: e.resumeAt = time_.realtime + wait.seconds; break;
        default: break;
    }
}

// Only flags the entry, because its step may be the very code that is calling; RunRoutines erases
// it after its loop. An unknown id does nothing.
void World::StopRoutine(RoutineId id) {
    for (auto& e : routines_)
        if (e->id == id && !e->cancelled) {
            e->cancelled = true;
            --e->owner->routineCount_;
            needsRoutineCompaction_ = true;
        }
}

void World::StopRoutines(Component& owner) {
    // Spares the scan in the common case, as this runs for every component that is deactivated or
    // destroyed.
    if (owner.routineCount_ == 0) return;
    for (auto& e : routines_)
        if (e->owner == &owner && !e->cancelled) {
            e->cancelled = true;
            --owner.routineCount_;
        }
    needsRoutineCompaction_ = true;
}

// Called twice per frame: with false after Update, and with true after Render for the end-of-frame
// waits.
void World::RunRoutines(bool endOfFrame) {
    // Routines started while these run wait at least until the next pass.
    size_t n = routines_.size();
    for (size_t i = 0; i < n; ++i) {
        RoutineEntry* e = routines_[i].get();
        if (e->cancelled) continue;
        bool due = false;
        switch (e->wait.kind) {
            // The frame check holds back a routine started during Update, which would otherwise
            // run again in the same frame's pass. Timed waits have no such check, so a wait of 0
            // seconds begun in Update is due in that very pass.
            case Wait::Kind::NextFrame: due = !endOfFrame && time_.frameCount > e->frameScheduled; break;
            case Wait::Kind::EndOfFrame: due = endOfFrame; break;
            case Wait::Kind::GameSeconds: due = !endOfFrame && time_.time >= e->resumeAt; break;
            case Wait::Kind::RealSeconds: due = !endOfFrame && time_.realtime >= e->resumeAt; break;
            case Wait::Kind::Done: break;
        }
        if (!due) continue;
        Wait w = e->step();
        if (!e->cancelled) Schedule(*e, w);
    }
    if (needsRoutineCompaction_) {
        std::erase_if(routines_, [](const auto& e) { return e->cancelled; });
        needsRoutineCompaction_ = false;
    }
}

// ---------------------------------------------------------------------------
// The loop

void World::RunFixedSteps() {
    time_.inFixedStep = true;
    float frameDelta = time_.deltaTime;
    // Step code reads deltaTime as the fixed step; the frame's own value is put back at the end.
    time_.deltaTime = time_.fixedDeltaTime;
    int steps = 0;
    // With steps of 0.02 and 0.05 of game time to cover, two steps run and the remaining 0.01
    // carries over. The small tolerance keeps rounding from putting off a step that fits exactly.
    // At the default limits a frame of a third of a second would need 16 steps: 8 run and the rest
    // are dropped below.
    while (time_.fixedTime + time_.fixedDeltaTime <= time_.time + 1e-9 && steps < time_.maxStepsPerFrame) {
        time_.fixedTime += time_.fixedDeltaTime;
        ++steps;
        RunPendingStarts();
        // Components added meanwhile wait for the next step; the list's
        // storage may move as they are, so it is read by index.
        const std::vector<Component*>& list = phaseLists_[0];
        const size_t n = list.size();
        for (size_t i = 0; i < n; ++i) {
            Component* c = list[i];
            // Rechecked per entry, since an earlier callback in this loop may have disabled the
            // component. The null test covers the holes Unregister leaves.
            if (c && c->started_ && c->enabledInWorld_) c->FixedUpdate();
        }
        // Systems step after the components, so they work with what FixedUpdate has just set.
        for (size_t k = 0; k < systems_.size(); ++k) systems_[k]->PhysicsStep(time_.fixedDeltaTime);
    }
    // Behind by more than the cap: drop the backlog rather than spiral.
    if (time_.fixedTime + time_.fixedDeltaTime <= time_.time) time_.fixedTime = time_.time;
    time_.deltaTime = frameDelta;
    time_.inFixedStep = false;
}

void World::Frame(float realDelta) {
    // Written as a negation so that NaN, which fails every comparison, becomes 0 as well.
    if (!(realDelta >= 0)) realDelta = 0;
    ++time_.frameCount;
    time_.unscaledDeltaTime = realDelta;
    time_.realtime += realDelta;
    // Game time is the time at the start of the frame: 0 during the first one.
    float dt = time_.frameCount == 1 ? 0.0f : std::min(realDelta, time_.maximumDeltaTime) * std::max(time_.timeScale, 0.0f);
    // The cap applies before the scale: a real second at timeScale 0.5 gives about 0.167 of game
    // time, while realtime still gains the full second. A negative scale counts as 0.
    time_.deltaTime = dt;
    time_.time += dt;

    for (size_t k = 0; k < systems_.size(); ++k) systems_[k]->BeforeFrame();
    RunPendingStarts();
    RunFixedSteps();
    // Components created or enabled during the fixed steps get their Start here, in time for this
    // frame's Update.
    RunPendingStarts();
    {
        const std::vector<Component*>& list = phaseLists_[1];
        const size_t n = list.size();
        for (size_t i = 0; i < n; ++i) {
            Component* c = list[i];
            if (c && c->started_ && c->enabledInWorld_) c->Update();
        }
    }
    RunRoutines(false);
    for (size_t k = 0; k < systems_.size(); ++k) systems_[k]->AfterUpdate();
    {
        // A component first enabled during Update is already in this list but has not started, so
        // it is skipped until the next frame.
        const std::vector<Component*>& list = phaseLists_[2];
        const size_t n = list.size();
        for (size_t i = 0; i < n; ++i) {
            Component* c = list[i];
            if (c && c->started_ && c->enabledInWorld_) c->LateUpdate();
        }
    }
    for (size_t k = 0; k < systems_.size(); ++k) systems_[k]->Render();
    RunRoutines(true);
    // Comes after the last component and routine callbacks of the frame, so what they destroyed
    // stayed valid until here.
    FlushDestroyed();
    for (size_t k = 0; k < systems_.size(); ++k) systems_[k]->EndOfFrame();
    // A value changed this frame is on disk before the next one starts, so a
    // process killed right after a win keeps the win.
    if (prefs_) prefs_->SaveIfDirty();
}

void World::Quit() {
    if (quitting_) return;
    quitting_ = true;
    // Every component present now hears of the quit before any object is destroyed; ones added by
    // these callbacks are not told.
    size_t n = behaviours_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = behaviours_[i];
        if (c && c->awoken_ && !c->destroyPending_) c->OnApplicationQuit();
    }
    tearingDown_ = true;
    for (size_t i = 0; i < objects_.size(); ++i) {
        GameObject* o = objects_[i].get();
        // Templates are left for the destructor, so callbacks during this teardown can still read
        // them.
        if (o && !o->isTemplate_ && !o->transform_.parent_) DestroyNow(*o);
    }
    // Handles what is still queued and closes the holes left by the loop above.
    FlushDestroyed();
    tearingDown_ = false;
    // Only what changed since the last end-of-frame save: a stop signal that
    // came during a long save should not wait for the same save once more.
    if (prefs_ && prefs_->IsDirty()) prefs_->Save();
}

}  // namespace isle
