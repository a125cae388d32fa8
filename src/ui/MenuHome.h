#pragma once
// The home menu: Play and Settings, and the camera that frames the player's
// figure while the menu is up.

#include "foundation/AMenu.h"

namespace isle {

class Button;

class MenuHome : public AMenu {
    ISLE_COMPONENT(MenuHome)
    Ref<Button> bPlay;
    Ref<Button> bSetting;
    Ref<GameObject> homeCam;

    void VisitFields(FieldVisitor& v) override;
    // Buttons are wired on the first frame the menu is shown.
    void Start() override;
    // When shown.
    void OnEnable() override;
};

}  // namespace isle
