#pragma once
// The in-round menu (HUD): the back button, the two joysticks, the inventory
// bar, the elimination feed and the tutorial hints. Showing it starts the round on the current map.

#include <string>
#include <vector>

#include "foundation/AMenu.h"

namespace isle {

class Button;
class Character;
class CustomJoystick;
class UiText;
class MenuAnvil;
class UI_Inventory;

class MenuGame : public AMenu {
    ISLE_COMPONENT(MenuGame)
    Ref<Button> bBack;
    Ref<CustomJoystick> joystickR;  // aims and shoots
    Ref<CustomJoystick> joystickL;  // walks
    Ref<MenuAnvil> menuAnvil;       // crafting, opened at an anvil
    Ref<UI_Inventory> inventory;    // the player's resources and arrows
    // The one-line feed of eliminated characters (rich text); hidden until
    // the first fall of a round.
    Ref<UiText> tInfo;
    // Tutorial hints, by index (FingerTuto's UITuto); all hidden whenever the menu is shown.
    std::vector<Ref<GameObject>> tutos;

    // What the feed shows now; empty without a feed widget.
    std::string feed() const;

    void VisitFields(FieldVisitor& v) override;
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    // Announces a fall: the name in bold, then how many are left out of 8.
    // Call after the character has left the map's list.
    void FellDown(Character& chara);

private:
    void ShowFeed(bool shown);
};

}  // namespace isle
