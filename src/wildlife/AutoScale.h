#pragma once
// Pulses its object's uniform scale between where it starts and `_endScale`,
// `_duration` seconds each way with a gentle in-out ease, for as long as the
// object lives. The pulse starts once, when the object first becomes active.

#include "foundation/QVBehaviour.h"

namespace isle {

class AutoScale : public QVBehaviour {
    ISLE_COMPONENT(AutoScale)
    float _endScale = 1.2f;
    float _duration = 1;  // seconds for one half of the pulse

    void VisitFields(FieldVisitor& v) override;
    void Start() override;
};

}  // namespace isle
