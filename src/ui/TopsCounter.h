#pragma once
// The home screen's count of rounds won, read from the saved "Tops" each
// time the counter is shown (the win menu raises it).

#include "foundation/QVBehaviour.h"

namespace isle {

class UiText;

// The saved count of rounds won; the win menu adds one on every win.
inline constexpr const char* TOPS_KEY = "Tops";

class TopsCounter : public QVBehaviour {
    ISLE_COMPONENT(TopsCounter)
    Ref<UiText> tCount;

    void VisitFields(FieldVisitor& v) override;
    void OnEnable() override;
};

}  // namespace isle
