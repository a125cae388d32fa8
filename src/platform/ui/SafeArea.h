#pragma once
// Keeps its object's rect inside the part of the screen the system leaves
// free (World::safeInsets: a notch, a status bar, a home indicator), so the
// buttons placed under it stay reachable and in sight. Meant for an object
// whose parent covers the screen; it owns the object's anchors, size and
// position. It follows the insets every frame (LateUpdate), and the UI walks
// apply it again before they place its children, so what is drawn and hit
// always matches the current insets; under a world-space canvas it simply
// fills its parent.

#include "platform/core/Component.h"

namespace isle {

struct UiPlacement;

class SafeArea final : public Component {
    ISLE_COMPONENT(SafeArea)
    void OnEnable() override { Apply(); }
    void LateUpdate() override { Apply(); }

    // Sets the rect for the current insets.
    void Apply();

    // Sets the rect for the current insets, given the parent's placement.
    void ApplyIn(const UiPlacement& parent);
};

}  // namespace isle
