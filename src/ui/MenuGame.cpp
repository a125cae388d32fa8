#include "ui/MenuGame.h"

#include <nlohmann/json.hpp>

#include "flow/Game.h"
#include "characters/Character.h"
#include "characters/CustomJoystick.h"
#include "combat/MenuAnvil.h"
#include "flow/Map.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"

namespace isle {

void MenuGame::VisitFields(FieldVisitor& v) {
        v("bBack", bBack);
    v("joystickR", joystickR);
    v("joystickL", joystickL);
    v("menuAnvil", menuAnvil);
        v("tInfo", tInfo);
        v("tutos", tutos);
}

void MenuGame::Awake() {
    AMenu::Awake();
    if (tInfo) tInfo->SetActive(false);
}

void MenuGame::Start() {
    // Leaving reports no round end: Home simply rebuilds the map.
    if (bBack) bBack->onClick.Add(this, [this] { game()->SetState(States::Home); });
}

void MenuGame::OnEnable() {
    for (auto& hint : tutos)
        if (hint) hint->SetActive(false);
    Map* map = game() ? game()->map() : nullptr;
    if (map) map->gameObject().SetActive(true);
    if (tInfo) tInfo->SetActive(false);
    if (map) map->Play();
}

void MenuGame::FellDown(Character& chara) {
    Map* map = game() ? game()->map() : nullptr;
    size_t remaining = map ? map->Characters().size() : 0;
    if (tInfo) tInfo->SetActive(false);
    std::string line = "<b>" + chara.pseudo + "</b> fell down!\n" + std::to_string(remaining) + "/8";
    _feed = line;
    world().Emit("fall", {{"name", chara.pseudo}, {"remaining", remaining}});
    if (tInfo) tInfo->SetActive(true);
}

}  // namespace isle
