/*
 * Moves between the home screen and a round. Start binds the two buttons, and each showing brings
 * the home camera and the player's figure back.
 */
#include "ui/MenuHome.h"

#include "characters/Player.h"
#include "flow/Game.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "services/QVManager.h"
#include "services/SettingManager.h"

namespace isle {

void MenuHome::VisitFields(FieldVisitor& v) {
        v("bPlay", bPlay);
        v("bSetting", bSetting);
        v("homeCam", homeCam);
}

void MenuHome::Start() {
    if (bPlay)
        bPlay->onClick.Add(this, [this] {
            if (homeCam) homeCam->SetActive(false);
            game()->SetState(States::Playing);
        });
    if (bSetting)
        bSetting->onClick.Add(this, [this] {
            if (QVManager* qv = qvManager(); qv && qv->settingManager) qv->settingManager->Show();
        });
}

void MenuHome::OnEnable() {
    // Play switches this object off by itself, so showing the menu again would not bring the
    // camera back without this line.
    if (homeCam) homeCam->SetActive(true);
    if (Player* p = player()) p->ResetCharacter();
}

}  // namespace isle
