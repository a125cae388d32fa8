#pragma once
// The colliders on one object, kept for the rosters that measure against
// them many times a second: listed once, and again only when the object's
// components change in number.

#include <cstddef>
#include <vector>

#include "platform/bodies/Collider.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace isle {

class ObjectColliders {
public:
    const std::vector<Ref<Collider>>& Of(const GameObject& o);

private:
    std::vector<Ref<Collider>> colliders_;
    size_t componentCount_ = 0;  // when they were listed; 0: never
};

}  // namespace isle
