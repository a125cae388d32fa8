#pragma once
// BlobShadow: a soft dark disc on the block ground under its object (a
// figure's feet), fading as the object rises above the ground and absent
// when there is no block below within reach (falling off the island).

#include "platform/core/Component.h"

namespace isle {

class BlobShadow final : public Component {
    ISLE_COMPONENT(BlobShadow)

    float radius = 0.5f;     // metres
    float strength = 0.45f;  // darkness at the centre, 0..1, when standing on the ground

    void VisitFields(FieldVisitor& v) override {
        v("radius", radius);
        v("strength", strength);
    }

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace isle
