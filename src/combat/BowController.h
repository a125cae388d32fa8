#pragma once
// A character's bow and its stock of arrows per kind, on the character's root
// object beside its ItemController. Raising the bow puts it in hand and plays
// the aim; a shot clones one arrow of the selected kind at `spawn`, falling
// back to another kind in stock when the selected one has run out.
//
// Stock order (what the fallback tries first): order of creation, except that
// a new kind takes the place of the kind removed most recently. A kind leaves
// the stock when a shot spends its last arrow.

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "flow/GameTypes.h"
#include "foundation/QVBehaviour.h"
#include "platform/core/Event.h"

namespace isle {

class Animator;
class Arrow;
class ItemController;

class BowController : public QVBehaviour {
    ISLE_COMPONENT(BowController)
    static constexpr int LEVEL_WITH_STARTING_ARROWS = 2;
    static constexpr int STARTING_ARROWS = 3;
    // The shot's camera-shake strength is multiplier x force / this.
    static constexpr float SHAKE_DIVISOR = 40;

    Ref<GameObject> spawn;     // where arrows appear, facing their flight
    Ref<GameObject> bowModel;  // the bow in the figure's hand, shown while the bow is the tool in hand
    float arrowForceMultiplier = 1;  // the character's knock force, copied at its start
    // The kind to shoot; the HUD chooses it, the bow never changes it.
    ArrowType CurrentArrowType = ArrowType::Wood;

    Event<ArrowType, int> OnUpdateArrow;  // a kind's new count, after every change
    Event<ArrowType> OnSelectArrow;       // the kind a shot fell back to
    Event<> NoMoreArrows;                 // a shot was asked for with nothing to shoot
    Event<float, Arrow&> OnShoot;         // after each shot: shake strength, the new arrow

    void VisitFields(FieldVisitor& v) override;
    void Awake() override;
    void Start() override;
    void LateUpdate() override;

    void AddArrow(ArrowType arrowType, int count);
    bool HasArrow() const;
    int ArrowCount() const;
    // The count of one kind; 0 without an entry.
    int GetArrow(ArrowType arrowType) const;
    // The kinds in stock order, with their counts.
    std::vector<std::pair<ArrowType, int32_t>> Stock() const;
    // The first kind, in stock order, with at least one arrow.
    bool FindArrowInDic(ArrowType& arrowType) const;

    bool IsActive() const { return _isActive; }
    // Raising (true) puts the bow in hand and plays the aim, every time it is
    // asked; lowering only records it: the bow stays in hand.
    void SetIsActive(bool active);
    // Clears the raised state without touching the tool in hand.
    void ClearActive() { _isActive = false; }
    // Shoots, when raised (see the header comment).
    void ThrowArrow();

private:
    struct Entry {
        ArrowType type;
        int32_t count;
    };
    Entry* Find(ArrowType type);
    const Entry* Find(ArrowType type) const;
    void Remove(ArrowType type);

    std::vector<std::optional<Entry>> _slots;
    std::vector<size_t> _freeSlots;  // most recently freed last
    bool _isActive = false;
    Ref<ItemController> _itemController;
    Ref<Animator> _anim;
};

}  // namespace isle
