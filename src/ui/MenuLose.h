#pragma once
// The lose menu: Retry goes back home for another go at the same map.

#include "foundation/AMenu.h"

namespace isle {

class Button;

class MenuLose : public AMenu {
    ISLE_COMPONENT(MenuLose)
    Ref<Button> bRetry;

    void VisitFields(FieldVisitor& v) override;
    void Start() override;
};

}  // namespace isle
