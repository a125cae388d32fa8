#pragma once
// The resources a character holds, one entry per block type, on the
// character's root object. Every frame it pulls in the grabbable pickups
// within reach and credits one unit for each when it arrives (the world's
// PickupRoster says first whether there is any to look for).
//
// Enumeration order (the HUD's rows, the build choice's tie-break): order of
// creation, except that a new entry takes the place of the most recently
// removed one. An entry goes only through DropResource, when that drop leaves
// it at 0; entries at 0 made otherwise stay.

#include <cstdint>
#include <optional>
#include <vector>

#include "flow/GameTypes.h"
#include "foundation/QVBehaviour.h"
#include "gathering/Resource.h"
#include "platform/core/Event.h"

namespace isle {

class Inventory : public QVBehaviour {
    ISLE_COMPONENT(Inventory)
    static constexpr float GRAB_RADIUS = 2;
    static constexpr float GRAB_DURATION = 0.2f;

    // Raised after every change; a type's first credit raises it twice (at
    // creation with 0, then with the count).
    Event<> OnUpdateResources;

    // The entries in enumeration order; the pointers live until the next change.
    std::vector<const Resource*> ResourceDic() const;
    // The entry of `blockType`, or null.
    const Resource* Find(BlockType blockType) const;

    int32_t GetResources(BlockType blockType) const;
    void AddResource(BlockType blockType, int32_t count);
    // Precondition: no entry of that type yet (callers check; a second one is refused and logged).
    void CreateResource(BlockType blockType);
    void SetResource(BlockType blockType, int32_t blockCount);
    // Nothing happens for a type without an entry. Listeners see the entry
    // with its new count; it is removed after them if that count is 0.
    void DropResource(BlockType blockType, int32_t count);
    void GrabResource(BlockType blockType) { AddResource(blockType, 1); }

    void Update() override;

    // Resources pulled in from pickups so far (gifts such as a starting stock not counted).
    int gathered() const { return _gathered; }

private:
    int _gathered = 0;
    Resource* Entry(BlockType blockType);
    std::vector<std::optional<Resource>> _slots;
    std::vector<size_t> _freeSlots;  // most recently freed last
};

}  // namespace isle
