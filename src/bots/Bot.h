#pragma once
// A computer-controlled opponent: the component at the root of the bot
// template. It owns its strategy; the figure and the brain's rhythms build on
// the characters it drives.

#include <memory>

#include "bots/BotBehaviour.h"
#include "foundation/QVBehaviour.h"

namespace isle {

class Character;
class Rigidbody;

struct BotData {
    float attackRange = 30;
    float shootArrowRange = 10;
    float shootArrowRate = 2;
    void VisitFields(FieldVisitor& v) {
        v("attackRange", attackRange);
        v("shootArrowRange", shootArrowRange);
        v("shootArrowRate", shootArrowRate);
    }
};

class Bot : public QVBehaviour {
    ISLE_COMPONENT(Bot)
    BotData data;
    glm::vec4 botColor{0.85f, 0.2f, 0.2f, 1};
    bool isChallenger = false;
    bool isCamper = false;

    void VisitFields(FieldVisitor& v) override {
        v("data", data);
        v("botColor", botColor);
    }

    void Awake() override;
    void OnDestroy() override;

    Character* _Character() const { return _character.get(); }
    bool frozen() const { return _freeze; }
    void SetBehaviour(std::unique_ptr<BotBehaviour> behaviour);
    BotBehaviour* behaviour() const { return _behaviour.get(); }
    // One decision tick; nothing happens without a strategy.
    void UpdateBrain();

private:
    std::unique_ptr<BotBehaviour> _behaviour;
    Ref<Character> _character;
    Ref<Rigidbody> _rb;
    bool _freeze = false;
    double _freezeUntil = 0;
};

}  // namespace isle
