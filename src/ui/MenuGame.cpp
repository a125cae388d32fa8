/*
 * Drives the screen shown during a round: enabling it resets the hints and the feed and starts
 * play on the current map, the back button returns to the Home state, and FellDown rewrites the
 * feed.
 */
#include "ui/MenuGame.h"

#include <nlohmann/json.hpp>

#include "characters/Character.h"
#include "characters/CustomJoystick.h"
#include "flow/Game.h"
#include "combat/MenuAnvil.h"
#include "flow/Map.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiText.h"
#include "ui/UI_Inventory.h"

namespace isle {

void MenuGame::VisitFields(FieldVisitor& v) {
    v("bBack", bBack);
    v("joystickR", joystickR);
    v("joystickL", joystickL);
    v("menuAnvil", menuAnvil);
    v("inventory", inventory);
    v("tInfo", tInfo);
    v("tutos", tutos);
}

std::string MenuGame::feed() const { return tInfo ? tInfo->text : std::string(); }

void MenuGame::ShowFeed(bool shown) {
    if (tInfo) tInfo->gameObject().SetActive(shown);
}

void MenuGame::Awake() {
    AMenu::Awake();
    ShowFeed(false);
}

void MenuGame::Start() {
    // Leaving reports no round end: Home simply rebuilds the map.
    if (bBack) bBack->onClick.Add(this, [this] { game()->SetState(States::Home); });
}

void MenuGame::OnEnable() {
    for (auto& hint : tutos)
        if (hint) hint->SetActive(false);
    Map* map = game() ? game()->map() : nullptr;
    // The map's object is activated before Play is called on it, and the feed is hidden in
    // between, so a line left from an earlier round is gone when play starts.
    if (map) map->gameObject().SetActive(true);
    ShowFeed(false);
    if (map) map->Play();
}

void MenuGame::FellDown(Character& chara) {
    Map* map = game() ? game()->map() : nullptr;
    size_t remaining = map ? map->Characters().size() : 0;
    // Hidden and shown again, so the line's entrance plays for every fall.
    ShowFeed(false);
    // With five characters left in the map's list, the second line reads "5/8"; without a map it
    // reads "0/8".
    if (tInfo) tInfo->SetText("<b>" + chara.pseudo + "</b> fell down!\n" + std::to_string(remaining) + "/8");
    ShowFeed(true);
}

}  // namespace isle
