#include "characters/Player.h"

#include "characters/Character.h"
#include "characters/IdleController.h"
#include "flow/Game.h"
#include "flow/GamePersistentData.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace isle {

void Player::VisitFields(FieldVisitor& v) { v("CurrentCharacterTemplate", CurrentCharacterTemplate); }

void Player::Awake() {
    QVBehaviour::Awake();
    PLAYER = this;
    _idleController = GetComponent<IdleController>();
    rotationBase = transform().rotation();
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
    chara->OnDie.Add(chara, [] {
        if (GAME) GAME->Lose();
    });
    if (IdleController* idle = _idleController.get()) idle->Init(chara);
}

}  // namespace isle
