#pragma once
// One inventory entry: a block type and how many of it a character holds.
// A plain record, owned by its Inventory; the type never changes.

#include <algorithm>
#include <cstdint>

#include "flow/GameTypes.h"

namespace isle {

class Resource {
public:
    explicit Resource(BlockType type) : _blockType(type) {}

    BlockType _BlockType() const { return _blockType; }
    int32_t Resources() const { return _resources; }

    void SetResource(int32_t count) { _resources = count; }
    // Unbounded and unchecked, as crediting and starting stocks need.
    void AddResource(int32_t count) { _resources += count; }
    // Never below zero: spending more than is held empties the entry.
    void RemoveResource(int32_t count) { _resources = std::max(_resources - count, 0); }

private:
    BlockType _blockType;
    int32_t _resources = 0;
};

}  // namespace isle
