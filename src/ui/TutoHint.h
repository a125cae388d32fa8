#pragma once
// A tutorial hint on the game menu. The tutorial only ever switches hints on;
// sharing one spot on screen, a hint that appears hides the hints beside it
// (its siblings that carry a TutoHint), so the newest one is the one read.
// With `hideAfter` > 0 it also goes by itself after that many seconds of game
// time (the last hint of a chain, which no later one replaces).

#include "foundation/QVBehaviour.h"

namespace isle {

class TutoHint : public QVBehaviour {
    ISLE_COMPONENT(TutoHint)
    float hideAfter = 0;  // seconds; 0 stays until replaced or the menu hides it

    void VisitFields(FieldVisitor& v) override { v("hideAfter", hideAfter); }
    void OnEnable() override;
};

}  // namespace isle
