/*
 * Checks layers and passes each change that can switch components on or off to the world, which
 * runs their creation, enable and disable steps.
 */
#include "platform/core/GameObject.h"

#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace isle {

GameObject::GameObject(World& world, std::string name) : world_(world), transform_(*this), name_(std::move(name)) {}

GameObject::~GameObject() = default;

void GameObject::SetLayer(int layer) {
    if (layer < 0 || layer > 31) {
        log::Error("GameObject '" + name_ + "': layer " + std::to_string(layer) + " is outside 0..31");
        return;
    }
    layer_ = layer;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    world_.RefreshActivity(*this);
}

Component& GameObject::AddComponent(std::unique_ptr<Component> component) {
    Component& c = *component;
    c.object_ = this;
    components_.push_back(std::move(component));
    if (!isTemplate_) world_.Register(c);
    // Runs last because creation code may already use its object, its siblings or the world. `c`
    // survives growth of components_, which moves only the pointers.
    if (activeInHierarchy_) world_.AwakeAndEnable(c);
    return c;
}

void GameObject::OnParentChanged() { world_.RefreshActivity(*this); }

}  // namespace isle
