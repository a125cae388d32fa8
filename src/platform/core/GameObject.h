#pragma once
// A scene object: name, tag, collision layer, active flag, a transform and
// its components. Objects are created, cloned and destroyed through their
// World, which owns them; everyone else holds Ref<GameObject>.
//
// Activity: an object is active in the hierarchy when it and all its
// ancestors are active and it belongs to the scene (template objects, kept
// by the resource system for cloning, are never active and never run).

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"

namespace isle {

// A component as T, or null. A final T needs no search through the class
// hierarchy: the component is one exactly when its dynamic type is T, which
// is one comparison (the UI walk and the physics callbacks look up several
// kinds on every object they pass, every frame).
template <class T>
T* ComponentAs(Component* c) {
    using Plain = std::remove_cv_t<T>;
    if constexpr (std::is_final_v<Plain> && std::is_base_of_v<Component, Plain>)
        return c && typeid(*c) == typeid(Plain) ? static_cast<T*>(c) : nullptr;
    else
        return dynamic_cast<T*>(c);
}

class World;

class GameObject final : public Anchored {
public:
    GameObject(World& world, std::string name);
    ~GameObject() override;

    World& world() const { return world_; }
    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    // Collision layer, 0 to 31.
    int layer() const { return layer_; }
    void SetLayer(int layer);

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    // Runs creation/enable or disable steps of every object whose activity in
    // the hierarchy changes; deactivation drops the routines of their components.
    void SetActive(bool active);

    bool isTemplate() const { return isTemplate_; }
    // True from Destroy until the end of the frame, when the object goes.
    bool isDestroyPending() const { return destroyPending_; }

    // Components, in the order they were added.
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        return static_cast<T&>(AddComponent(std::make_unique<T>(std::forward<Args>(args)...)));
    }
    // Takes ownership; runs the creation and enable steps at once when the
    // object is active in the hierarchy, otherwise when it first becomes so.
    Component& AddComponent(std::unique_ptr<Component> component);

    // First component of type T on this object (null when none). Components
    // pending destruction are still found until the end of the frame.
    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = ComponentAs<T>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = ComponentAs<T>(c.get())) out.push_back(t);
        return out;
    }
    // This object and its descendants in hierarchy order (depth first, child
    // order); inactive objects are skipped unless includeInactive.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    // This object, then its ancestors.
    template <class T>
    T* GetComponentInParent() const;

private:
    friend class World;
    friend class Transform;
    void OnParentChanged();

    World& world_;
    Transform transform_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool isTemplate_ = false;
    bool destroyPending_ = false;
    size_t slot_ = 0;  // index in the world's object list
    std::vector<std::unique_ptr<Component>> components_;
};

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_ && !isTemplate_) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (Transform* child : transform_.children())
        if (auto* t = child->gameObject().GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    struct Walk {
        static void Run(const GameObject& o, bool inactive, std::vector<T*>& out) {
            if (!inactive && !o.activeInHierarchy() && !o.isTemplate()) return;
            for (auto& c : o.components())
                if (auto* t = ComponentAs<T>(c.get())) out.push_back(t);
            for (Transform* child : o.transform().children()) Run(child->gameObject(), inactive, out);
        }
    };
    Walk::Run(*this, includeInactive, out);
    return out;
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (const Transform* t = &transform_; t; t = t->parent())
        if (auto* c = t->gameObject().GetComponent<T>()) return c;
    return nullptr;
}

template <class C>
Component* FindComponentForField(GameObject& object) {
    return object.GetComponent<C>();
}

// Component conveniences that need GameObject complete.
template <class T>
T* Component::GetComponent() const {
    return gameObject().GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject().GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const {
    return gameObject().GetComponentInParent<T>();
}

}  // namespace isle
