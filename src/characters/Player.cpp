/*
 * Connects the player's current figure to the rest of the game. Awake subscribes once to the
 * joysticks and the game state, ResetCharacter clones a fresh figure, and SetCharacter attaches
 * the listeners each new figure needs. From then on the figure's events drive the camera, the
 * inventory bar, the build grid, the anvil menu and the end of the round. The menus are looked up
 * at each use and may be absent.
 */
#include "characters/Player.h"

#include "characters/Cam.h"
#include "characters/Character.h"
#include "characters/CustomJoystick.h"
#include "characters/IdleController.h"
#include "combat/Anvil.h"
#include "combat/Arrow.h"
#include "combat/BowController.h"
#include "combat/MenuAnvil.h"
#include "flow/Game.h"
#include "flow/GamePersistentData.h"
#include "gathering/BreakBehaviour.h"
#include "gathering/Inventory.h"
#include "platform/bodies/Collider.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/view/MeshRenderer.h"
#include "ui/MenuGame.h"
#include "ui/UI_Inventory.h"

namespace isle {

void Player::VisitFields(FieldVisitor& v) {
    v("grid", grid);
    v("blueGridMat", blueGridMat);
    v("redGridMat", redGridMat);
    v("CurrentCharacterTemplate", CurrentCharacterTemplate);
}

void Player::Awake() {
    QVBehaviour::Awake();
    PLAYER = this;
    _idleController = GetComponent<IdleController>();
    // Kept from the start so that later turns of this object don't change the rotation a new
    // figure is cloned with.
    rotationBase = transform().rotation();
    MenuGame* round = GAME ? GAME->menuGame.get() : nullptr;
    // These listeners belong to the player and look up _character when they fire, so they keep
    // working after the figure is replaced.
    if (CustomJoystick* aim = round ? round->joystickR.get() : nullptr) {
        // Touching the aim stick draws the bow and stops striking; letting go
        // shoots, lowers the bow and strikes again, arrows or not.
        aim->OnBegan.Add(this, [this] {
            if (Character* c = _character.get()) {
                if (c->_BowController) c->_BowController->SetIsActive(true);
                if (c->_BreakBehaviour) c->_BreakBehaviour->SetEnabled(false);
            }
        });
        aim->OnEnded.Add(this, [this] {
            if (Character* c = _character.get()) {
                if (BowController* bow = c->_BowController.get()) {
                    // The shot comes before the bow is lowered, so it is made while the bow is
                    // still active.
                    bow->ThrowArrow();
                    bow->SetIsActive(false);
                }
                // Outside the bow check, so a figure without a bow gets its striking back as well.
                if (c->_BreakBehaviour) c->_BreakBehaviour->SetEnabled(true);
            }
        });
    }
    if (CustomJoystick* walk = round ? round->joystickL.get() : nullptr)
        walk->OnBegan.Add(this, [this] {
            // A figure with its bow drawn is left alone, so starting to walk while aiming doesn't
            // put it into idle.
            if (Character* c = _character.get(); c && !c->BowIsActive()) c->Idle();
        });
    // Home starts every figure afresh: the grid is blue until the stock says otherwise.
    if (GAME)
        GAME->onStateChange().Add(this, [this](States state) {
            if (state == States::Home) SetGridMaterial(blueGridMat);
        });
}

void Player::Update() {
    Cam* cam = CAM.get();
    if (!cam) return;
    Input& input = Input::Of(world());
    // These keys work in any game state, as only the camera is needed.
    if (input.GetKeyDown(Key::Space)) cam->CamShakeLight();
    if (input.GetKeyDown(Key::B)) cam->CamShakeHeavy();
    if (input.GetKeyDown(Key::N)) cam->CamShakeGiant();
}

void Player::ResetCharacter() {
    // A template that is already set wins; otherwise the first one in the persistent data is taken
    // and remembered for later resets.
    if (!CurrentCharacterTemplate) {
        GamePersistentData* data = GamePersistentData::Instance.get();
        if (data && !data->characterTemplates.empty() && data->characterTemplates.front())
            CurrentCharacterTemplate = data->characterTemplates.front()->GetComponent<Character>();
    }
    if (!CurrentCharacterTemplate) {
        log::Error("Player: no character template to play with");
        // Leaving before the Destroy below keeps the current figure when there is nothing to
        // clone.
        return;
    }
    if (Character* old = _character.get()) world().Destroy(&old->gameObject());
    GameObject* clone = world().Instantiate(CurrentCharacterTemplate->gameObject(), SPAWN_POSITION, rotationBase,
                                            &gameObject());
    Character* chara = clone ? clone->GetComponent<Character>() : nullptr;
    _character = chara;
    // The old figure is already destroyed and _character already replaced, so false tells
    // SetCharacter there is nothing left to remove.
    SetCharacter(chara, false);
}

void Player::SetCharacter(Character* chara, bool newChara) {
    // The old figure is destroyed only when a different one takes over, so passing the current
    // figure again cannot destroy the one about to be wired.
    if (Character* old = _character.get(); old && newChara && old != chara) world().Destroy(&old->gameObject());
    // Assigned before the camera and the listeners are set up, so that a call to _Character()
    // during that work gets the new figure. A null figure is stored too, and ends the wiring
    // there.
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
    if (Inventory* stock = chara->_Inventory.get()) stock->OnUpdateResources.Add(chara, [this] { UpdateInventory(); });
    if (BowController* bow = chara->_BowController.get()) {
        bow->OnUpdateArrow.Add(chara, [this](ArrowType type, int count) { UpdateArrow(type, count); });
        bow->OnSelectArrow.Add(chara, [](ArrowType type) {
            if (UI_Inventory* bar = Bar()) bar->SelectArrow(type);
        });
        bow->NoMoreArrows.Add(chara, [] {
            if (UI_Inventory* bar = Bar()) bar->NoMoreArrows();
        });
        bow->OnShoot.Add(chara, [this](float force, Arrow& arw) { Shoot(force, arw); });
    }
    chara->OnEnter.Add(chara, [this](Collider& other) { OnEnter(other); });
    chara->OnExit.Add(chara, [this](Collider& other) { OnExit(other); });
    // Init adds its own listener to the same OnKnockback event, so one push both shakes the camera
    // and freezes the steering.
    if (IdleController* idle = _idleController.get()) idle->Init(chara);
}

UI_Inventory* Player::Bar() {
    MenuGame* round = GAME ? GAME->menuGame.get() : nullptr;
    return round ? round->inventory.get() : nullptr;
}

void Player::UpdateInventory() {
    Character* figure = _character.get();
    Inventory* stock = figure ? figure->_Inventory.get() : nullptr;
    if (!stock) return;
    // Without a bar only this step is skipped; the grid below is still coloured.
    if (UI_Inventory* bar = Bar()) bar->UpdateInventory(*stock);
    // One unit of either is enough: no Wood and 1 Stone gives blue, none of both gives red.
    const bool canBuild = stock->GetResources(BlockType::Wood) >= 1 || stock->GetResources(BlockType::Stone) >= 1;
    SetGridMaterial(canBuild ? blueGridMat : redGridMat);
}

void Player::SetGridMaterial(const Material& material) {
    MeshRenderer* renderer = grid.get();
    if (!renderer) return;
    // Only the first material slot is changed, and it is created if the list is empty; front() on
    // an empty vector would be undefined.
    if (renderer->materials.empty())
        renderer->materials.push_back(material);
    else
        renderer->materials.front() = material;
}

void Player::UpdateArrow(ArrowType arrowType, int count) {
    if (UI_Inventory* bar = Bar()) bar->UpdateArrow(arrowType, count);
}

namespace {

MenuAnvil* AnvilMenu() {
    // A free function does not inherit GAME, so it is reached through QVBehaviour.
    Game* game = QVBehaviour::GAME.get();
    MenuGame* round = game ? game->menuGame.get() : nullptr;
    return round ? round->menuAnvil.get() : nullptr;
}

}  // namespace

void Player::OnEnter(Collider& other) {
    // The figure reports every collider it enters, so those without an Anvil on their object are
    // ignored.
    if (!other.GetComponent<Anvil>()) return;
    if (MenuAnvil* menu = AnvilMenu()) menu->Display();
}

void Player::OnExit(Collider& other) {
    if (!other.GetComponent<Anvil>()) return;
    if (MenuAnvil* menu = AnvilMenu()) menu->Hide();
}

void Player::Shoot(float camShakeForce, Arrow& arw) {
    if (CAM) CAM->CamShake(SHOT_SHAKE_DURATION, camShakeForce / 10);
    if (GameObject* bonus = arw.collisionBonus.get()) bonus->SetActive(true);
    // The arrow or the figure may be destroyed during the delay, so the callback holds Refs, which
    // then read as null, instead of raw pointers.
    Ref<Arrow> arrow(&arw);
    Ref<Character> figure = _character;
    InvokeCallback(HOMING_DELAY, [arrow, figure] {
        Arrow* a = arrow.get();
        if (!a) return;  // it hit something at once
        // The figure's own homing is read when the delay ends, not at the shot: a value of 20
        // gives 30 degrees per second, and a figure that is gone leaves the bonus of 10.
        a->follow = (figure ? figure->followingArrows : 0) + HOMING_BONUS;
    });
}

}  // namespace isle
