/*
 * Lists an object's colliders by casting its components, with their count as the only sign of
 * change, so one instance must serve one object.
 */
#include "gathering/ObjectColliders.h"

namespace isle {

const std::vector<Ref<Collider>>& ObjectColliders::Of(const GameObject& o) {
    if (o.components().size() == componentCount_) return colliders_;
    colliders_.clear();
    componentCount_ = o.components().size();
    for (const auto& component : o.components())
        if (auto* c = dynamic_cast<Collider*>(component.get())) colliders_.emplace_back(c);
    return colliders_;
}

}  // namespace isle
