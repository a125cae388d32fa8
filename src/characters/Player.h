#pragma once
// Owns the human player's figure: clones it from the chosen character
// template at the home position, replaces it on every return home, and wires
// it to the movement controller, the inventory bar and the round (its fall
// loses the round).

#include <glm/gtc/quaternion.hpp>

#include "flow/GameTypes.h"
#include "foundation/QVBehaviour.h"
#include "platform/view/Material.h"

namespace isle {

class Arrow;
class Character;
class Collider;
class IdleController;
class MeshRenderer;
class UI_Inventory;

class Player : public QVBehaviour {
    ISLE_COMPONENT(Player)
    static constexpr glm::vec3 SPAWN_POSITION{0, 0.5f, -36};

    // The build grid (scene content: it stays where the scene put it) and
    // the looks it takes: blue while the figure holds Wood or Stone to lay,
    // red while it holds neither. Only its material changes.
    Ref<MeshRenderer> grid;
    Material blueGridMat;
    Material redGridMat;

    glm::quat rotationBase{1, 0, 0, 0};
    // The template the figure is cloned from (its root carries a Character).
    Ref<Character> CurrentCharacterTemplate;

    void VisitFields(FieldVisitor& v) override;
    void Awake() override;
    void Update() override;

    Character* _Character() const { return _character.get(); }
    void ResetCharacter();
    void SetCharacter(Character* chara, bool newChara);
    // Hand the figure's stock to the game menu's inventory bar, and colour the grid after it.
    void UpdateInventory();
    void UpdateArrow(ArrowType arrowType, int count);
    // The figure walks into (out of) a trigger: an anvil's opens (closes) the anvil menu.
    void OnEnter(Collider& other);
    void OnExit(Collider& other);
    // Each of the figure's shots: a small shake, the wider catch, and homing from 0.1 s on.
    void Shoot(float camShakeForce, Arrow& arw);

    static constexpr float SHOT_SHAKE_DURATION = 0.1f;
    static constexpr float HOMING_DELAY = 0.1f;
    static constexpr float HOMING_BONUS = 10;  // degrees per second on top of the figure's own

private:
    static UI_Inventory* Bar();
    void SetGridMaterial(const Material& material);
    Ref<Character> _character;
    Ref<IdleController> _idleController;
};

}  // namespace isle
