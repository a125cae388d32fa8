#pragma once
// A bot's strategy: a plain object its bot owns, with no per-frame work. Once
// per decision tick it looks at the round and calls the bot's action
// operations; whatever a tick leaves unchanged stays as the last one left it.
// The map hands one to every bot as the round starts: one Challenger, one
// Camper, two Farmers and three Fighters.

#include <array>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/Ref.h"

namespace isle {

class Bot;
class Character;

class BotBehaviour {
public:
    virtual ~BotBehaviour() = default;
    virtual const char* Name() const = 0;
    // A fresh strategy of the same kind, its timers at their start.
    virtual std::unique_ptr<BotBehaviour> NewOfKind() const = 0;
    // One decision; called by the owning bot's brain.
    virtual void Update() = 0;
    void Init(Bot* owner) { bot = owner; }

    Ref<Bot> bot;

protected:
    // What every decision starts from, read afresh at each tick.
    struct Situation {
        Character* me = nullptr;
        int W = 0, S = 0, G = 0, D = 0;  // Wood, Stone, Gold and Diam held
        Character* enemy = nullptr;
        float dist = 0;  // between enemy and me; 0 without an enemy
        bool arrows = false;
        double now = 0;  // game time
    };
    // `me` is null when the bot is gone or has no figure; nothing is decided then.
    Situation Look() const;
    // The enemy: the nearest other character of the round, unless a strategy says otherwise.
    virtual Character* ChooseEnemy(Character& me) const;
};

// Hunts the player; gathers and crafts between chases.
class Challenger : public BotBehaviour {
public:
    static constexpr float CLOSE = 10;       // within it: charge or shoot, at random
    static constexpr float CHASE_FROM = 20;  // beyond it, with blocks to bridge with: chase
    static constexpr int ENOUGH_BLOCKS = 30;
    static constexpr int WOOD_FOR_ANVIL = 10;
    static constexpr float CHASE_TIME = 10;  // gathering waits this long after a chase starts
    // One that turned to arming itself (gathering, then crafting, for want of
    // arrows) holds to it until it has an arrow, for as long as its Wood, what
    // the anvil needs, keeps rising, and gives it up after this long without
    // a Wood more. Without arrows it does not walk in closer than CHASE_FROM:
    // deciding afresh at every tick, a chase took it just inside that
    // distance, a resource that lay away from the player took it out again,
    // and it turned between the two for good, or spent on bridges what it
    // gathered for arrows, and never reached the player. Ore alone does not
    // hold it: among rocks it would mine for good and never craft.
    static constexpr float ARMING_TIME = 15;
    // Stranded this long (nothing to bridge with and nothing gained all
    // through, and cut off on foot from the player and from all there is to
    // gather for the last half of it), it hands the role on; see
    // HandOverIfStranded.
    static constexpr float STRANDED_TIME = 10;

    double chaseEnemyTime = 0;
    double armingUntil = 0;  // no chase before this game time while it has no arrow
    int armingWood = 0;      // its Wood as of the arming's start or its last gain
    std::optional<double> strandedSince;  // the first decision of the stranded spell under way
    std::array<int, 5> strandedStock{};   // Wood, Stone, Gold, Diam and arrows at the last decision
    const char* Name() const override { return "Challenger"; }
    std::unique_ptr<BotBehaviour> NewOfKind() const override { return std::make_unique<Challenger>(); }
    void Update() override;
    // Whether this bot, where it stands, is cut off from hunting `player`: it
    // needs to come within shot with arrows, to blows without.
    static bool Stranded(Bot& bot, const Character& player);

protected:
    Character* ChooseEnemy(Character& me) const override;

private:
    bool HandOverIfStranded(const Situation& s, int arrowCount);
};

// Never chases: answers what comes within 20 units, otherwise gathers and crafts.
class Camper : public BotBehaviour {
public:
    static constexpr float MELEE = 5;
    static constexpr float GUARD = 20;
    static constexpr int WOOD_FOR_ANVIL = 2;

    const char* Name() const override { return "Camper"; }
    std::unique_ptr<BotBehaviour> NewOfKind() const override { return std::make_unique<Camper>(); }
    void Update() override;
};

// Gathers in bursts, then walks to the middle of the map.
class Farmer : public BotBehaviour {
public:
    static constexpr float CLOSE = 5;
    static constexpr int ENOUGH_BLOCKS = 40;
    static constexpr int BLOCKS_FOR_CENTER = 5;  // more than this to head for the middle
    static constexpr int WOOD_FOR_ANVIL = 2;
    static constexpr float PHASE = 10;

    double farmTime = 0;          // no gathering before this game time
    double moveToCenterTime = 0;  // no heading for the middle before this game time
    const char* Name() const override { return "Farmer"; }
    std::unique_ptr<BotBehaviour> NewOfKind() const override { return std::make_unique<Farmer>(); }
    void Update() override;
};

// Goes for the nearest character as soon as it has enough Wood; crafts wooden arrows before that.
class Fighter : public BotBehaviour {
public:
    static constexpr float MELEE = 5;
    static constexpr int WOOD_TO_CHASE = 10;
    static constexpr int WOOD_FOR_ANVIL = 4;

    const char* Name() const override { return "Fighter"; }
    std::unique_ptr<BotBehaviour> NewOfKind() const override { return std::make_unique<Fighter>(); }
    void Update() override;
};

}  // namespace isle
