#pragma once
// The in-round menu (HUD): the back button, the elimination feed and the
// tutorial hints. Showing it starts the round on the current map.

#include <vector>

#include "foundation/AMenu.h"

namespace isle {

class Button;
class Character;
class CustomJoystick;
class MenuAnvil;

class MenuGame : public AMenu {
    ISLE_COMPONENT(MenuGame)
    Ref<Button> bBack;
    Ref<CustomJoystick> joystickR;  // aims and shoots
    Ref<CustomJoystick> joystickL;  // walks
    Ref<MenuAnvil> menuAnvil;       // crafting, opened at an anvil
    // The one-line feed of eliminated characters.
    Ref<GameObject> tInfo;
    std::vector<Ref<GameObject>> tutos;
    // The feed's current line (rich text), shown by tInfo.
    const std::string& feed() const { return _feed; }

    void VisitFields(FieldVisitor& v) override;
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    // Announces a fall: the name in bold, then how many are left out of 8.
    void FellDown(Character& chara);

private:
    std::string _feed;
};

}  // namespace isle
