#pragma once
// Owns the human player's figure: clones it from the chosen character
// template at the home position, replaces it on every return home, and wires
// it to the movement controller and the round (its fall loses the round).

#include <glm/gtc/quaternion.hpp>

#include "foundation/QVBehaviour.h"

namespace isle {

class Character;
class IdleController;

class Player : public QVBehaviour {
    ISLE_COMPONENT(Player)
    static constexpr glm::vec3 SPAWN_POSITION{0, 0.5f, -36};

    glm::quat rotationBase{1, 0, 0, 0};
    // The template the figure is cloned from (its root carries a Character).
    Ref<Character> CurrentCharacterTemplate;

    void VisitFields(FieldVisitor& v) override;
    void Awake() override;
    void Update() override;

    Character* _Character() const { return _character.get(); }
    void ResetCharacter();
    void SetCharacter(Character* chara, bool newChara);

private:
    Ref<Character> _character;
    Ref<IdleController> _idleController;
};

}  // namespace isle
