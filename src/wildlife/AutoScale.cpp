/*
 * Starts one tween that loops without end (-1), every second pass running backwards so the scale
 * never jumps.
 */
#include "wildlife/AutoScale.h"

#include "platform/tween/Tweens.h"

namespace isle {

void AutoScale::VisitFields(FieldVisitor& v) {
    v("endScale", _endScale);
    v("duration", _duration);
}

void AutoScale::Start() {
    Tweens::Scale(transform(), _endScale, _duration).SetEase(Ease::InOutSine).SetLoops(-1, LoopType::Yoyo);
}

}  // namespace isle
