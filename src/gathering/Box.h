#pragma once
// A crate: breaks into `_objectToDrop` pickups of kinds drawn from
// `objectsPossibles`, bursts into its pieces and is gone for the round.
// Children: `model` (the intact crate) and `fractures` (inactive until the
// break; its pieces carry rigid bodies).

#include <vector>

#include "gathering/Breakable.h"

namespace isle {

class Box : public Breakable {
    ISLE_COMPONENT(Box)
    static constexpr float EXPLOSION_FORCE = 100;
    static constexpr float EXPLOSION_RADIUS = 10;
    static constexpr float PIECE_LIFETIME = 2;
    static constexpr float REMOVE_DELAY = 2.25f;

    Ref<GameObject> model;
    Ref<GameObject> fractures;
    std::vector<Ref<GameObject>> objectsPossibles;
    int _objectToDrop = 5;

    void VisitFields(FieldVisitor& v) override;
    void Damage(float damage) override;
    void Break();
};

}  // namespace isle
