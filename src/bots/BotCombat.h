#pragma once
// What the bot brain asks of the bow and the anvils: one small seam, so the
// brain's decisions can be tested with a recording stand-in while the game
// plays with the real bow and anvils behind it. Every bot holds one, made by MakeBotCombat() at its creation; a
// test may hand a bot its own through Bot::SetCombat.

#include <memory>
#include <vector>

#include "flow/GameTypes.h"

namespace isle {

class Character;
class GameObject;
class Map;

class BotCombat {
public:
    virtual ~BotCombat() = default;
    // The figure's bow holds at least one arrow of any kind.
    virtual bool HasArrow(Character& figure) = 0;
    // The arrows of all kinds in the figure's bow.
    virtual int ArrowCount(Character& figure) = 0;
    // Raises the bow: selects it in hand and replays the raise, at every call.
    virtual void RaiseBow(Character& figure) = 0;
    // Clears the raised flag and nothing else: the bow stays in hand.
    virtual void LowerBow(Character& figure) = 0;
    // Releases at most one arrow, and only while the bow is raised.
    virtual void ThrowArrow(Character& figure) = 0;
    // One arrow of `arrow` for 2 Wood and one `material` (3 Wood for a wooden
    // one); nothing happens when the figure cannot pay.
    virtual void CraftArrow(Character& figure, ArrowType arrow, BlockType material) = 0;
    // The anvils standing on `map`, live for this call only.
    virtual std::vector<GameObject*> Anvils(Map& map) = 0;
};

// The figure's own bow (BowController) and the anvils' crafting. A figure
// without a bow has no arrows and shoots nothing; the anvils are those the
// map has registered, each at its first frame.
class FigureBotCombat : public BotCombat {
public:
    bool HasArrow(Character& figure) override;
    int ArrowCount(Character& figure) override;
    void RaiseBow(Character& figure) override;
    void LowerBow(Character& figure) override;
    void ThrowArrow(Character& figure) override;
    void CraftArrow(Character& figure, ArrowType arrow, BlockType material) override;
    std::vector<GameObject*> Anvils(Map& map) override;
};

// The combat every new bot gets.
std::shared_ptr<BotCombat> MakeBotCombat();

}  // namespace isle
