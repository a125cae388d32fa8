#pragma once
// The win menu: counts the win in "Tops" each time it is shown.

#include "foundation/AMenu.h"

namespace isle {

class Button;

class MenuWin : public AMenu {
    ISLE_COMPONENT(MenuWin)
    Ref<Button> bNext;

    void VisitFields(FieldVisitor& v) override;
    void Start() override;
    void OnEnable() override;
};

}  // namespace isle
