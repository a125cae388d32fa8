#pragma once
// Colliders that never move (map blocks, mostly) filed by place in a uniform
// grid of one-metre cells, each under the cell of its bounds' centre. A probe
// a few tenths of a metre wide looks at a couple of dozen cells, most of them
// empty, instead of walking a tree of thousands of blocks. Items are plain
// numbers; the owner files an item with its bounds and takes it out again
// before its bounds change.

#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/core/FunctionRef.h"

namespace isle::physics {

class StaticGrid {
public:
    // Files `item` (a small number: entries are kept by it) with its bounds
    // [lo, hi]. Files nothing and returns false for bounds that are not
    // finite, lie too far out, or are too large for a probe to find them from
    // the cells around it, and once the table is full: such items are the
    // owner's to find another way.
    bool Add(uint32_t item, glm::vec3 lo, glm::vec3 hi);
    // Takes out an item that Add filed.
    void Remove(uint32_t item);

    // Calls fn(item) for every filed item whose bounds meet [lo, hi], until fn
    // returns false. Returns false when fn stopped the walk.
    bool ForEachMeeting(glm::vec3 lo, glm::vec3 hi, FunctionRef<bool(uint32_t)> fn) const;

private:
    static constexpr int32_t kNotFiled = -1;
    struct Entry {
        int32_t next = kNotFiled;  // the next item filed in the same cell
        uint64_t cell = 0;
        glm::vec3 lo{0.0f};
        glm::vec3 hi{0.0f};
    };
    // Items up to this half size on each axis are filed: a map block, a
    // post, a crate. Each unit of reach widens every probe by two cells.
    static constexpr float kMaxHalfSize = 0.6f;
    static constexpr uint64_t kNoCell = ~uint64_t(0);

    static bool CellOf(glm::vec3 p, glm::ivec3& out);
    static uint64_t Key(int x, int y, int z);
    // The table slot of `cell`, or -1 when it has none.
    int32_t Find(uint64_t cell) const;
    // -1 when the table is too full to take another cell.
    int32_t FindOrInsert(uint64_t cell);

    struct Slot {
        uint64_t cell = kNoCell;
        int32_t head = kNotFiled;  // the first item filed in the cell
    };
    // An open-addressed table of cells: a probe's couple of dozen look-ups
    // are most of its cost, and most find nothing.
    static constexpr size_t kSlots = size_t(1) << 14;  // 256 KB, made at the first filing
    std::vector<Slot> slots_;
    size_t usedCells_ = 0;
    size_t filed_ = 0;
    std::vector<Entry> entries_;  // by item
    // The largest half size filed so far on each axis: how far from an item's
    // centre its bounds may reach, so how far around itself a probe must look.
    glm::vec3 reach_{0.0f};
};

inline uint64_t StaticGrid::Key(int x, int y, int z) {
    constexpr uint64_t kMask = (uint64_t(1) << 21) - 1;
    return (static_cast<uint64_t>(x) & kMask) | ((static_cast<uint64_t>(y) & kMask) << 21) |
           ((static_cast<uint64_t>(z) & kMask) << 42);
}

inline int32_t StaticGrid::Find(uint64_t cell) const {
    constexpr size_t mask = kSlots - 1;
    for (size_t s = (cell * 0x9E3779B97F4A7C15ull) >> 40 & mask;; s = (s + 1) & mask) {
        if (slots_[s].cell == cell) return static_cast<int32_t>(s);
        if (slots_[s].cell == kNoCell) return -1;
    }
}

}  // namespace isle::physics
