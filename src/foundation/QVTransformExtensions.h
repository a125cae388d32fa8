#pragma once
// Placement resets that read as methods of a scene node.

#include "platform/core/Transform.h"

namespace isle {

struct QVTransformExtensions {
    // Local position zero, no local rotation, local scale one; returns `that`.
    static Transform& ResetLocalTransform(Transform& that);
    // World position zero, no world rotation, local scale one; returns `that`.
    static Transform& ResetWorldTransform(Transform& that);
};

}  // namespace isle
