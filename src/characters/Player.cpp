#include "characters/Player.h"

#include "characters/Cam.h"
#include "characters/Character.h"
#include "characters/CustomJoystick.h"
#include "characters/IdleController.h"
#include "flow/Game.h"
#include "flow/GamePersistentData.h"
#include "gathering/BreakBehaviour.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "ui/MenuGame.h"

namespace isle {

void Player::VisitFields(FieldVisitor& v) { v("CurrentCharacterTemplate", CurrentCharacterTemplate); }

void Player::Awake() {
    QVBehaviour::Awake();
    PLAYER = this;
    _idleController = GetComponent<IdleController>();
    rotationBase = transform().rotation();
    MenuGame* round = GAME ? GAME->menuGame.get() : nullptr;
    if (CustomJoystick* aim = round ? round->joystickR.get() : nullptr) {
        // Touching the aim stick draws the bow and stops striking; letting go shoots.
        aim->OnBegan.Add(this, [this] {
            if (Character* c = _character.get()) {
                c->SetBowActive(true);
                if (c->_BreakBehaviour) c->_BreakBehaviour->SetEnabled(false);
            }
        });
        aim->OnEnded.Add(this, [this] {
            if (Character* c = _character.get()) {
                c->SetBowActive(false);
                if (c->_BreakBehaviour) c->_BreakBehaviour->SetEnabled(true);
            }
        });
    }
    if (CustomJoystick* walk = round ? round->joystickL.get() : nullptr)
        walk->OnBegan.Add(this, [this] {
            if (Character* c = _character.get(); c && !c->BowIsActive()) c->Idle();
        });
}

void Player::Update() {
    Cam* cam = CAM.get();
    if (!cam) return;
    Input& input = Input::Of(world());
    if (input.GetKeyDown(Key::Space)) cam->CamShakeLight();
    if (input.GetKeyDown(Key::B)) cam->CamShakeHeavy();
    if (input.GetKeyDown(Key::N)) cam->CamShakeGiant();
}

void Player::ResetCharacter() {
    if (!CurrentCharacterTemplate) {
        GamePersistentData* data = GamePersistentData::Instance.get();
        if (data && !data->characterTemplates.empty() && data->characterTemplates.front())
            CurrentCharacterTemplate = data->characterTemplates.front()->GetComponent<Character>();
    }
    if (!CurrentCharacterTemplate) {
        log::Error("Player: no character template to play with");
        return;
    }
    if (Character* old = _character.get()) world().Destroy(&old->gameObject());
    GameObject* clone = world().Instantiate(CurrentCharacterTemplate->gameObject(), SPAWN_POSITION, rotationBase,
                                            &gameObject());
    Character* chara = clone ? clone->GetComponent<Character>() : nullptr;
    _character = chara;
    SetCharacter(chara, false);
}

void Player::SetCharacter(Character* chara, bool newChara) {
    if (Character* old = _character.get(); old && newChara && old != chara) world().Destroy(&old->gameObject());
    _character = chara;
    if (!chara) return;
    // Listeners bound to the figure go with it when it is replaced.
    if (CAM) CAM->FollowCharacter();
    chara->OnKnockback.Add(chara, [](float duration) {
        if (CAM) CAM->CamShake(0.1f, duration);
    });
    chara->OnDie.Add(chara, [] {
        if (GAME) GAME->Lose();
    });
    if (IdleController* idle = _idleController.get()) idle->Init(chara);
}

}  // namespace isle
