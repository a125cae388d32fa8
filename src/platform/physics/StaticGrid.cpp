#include "platform/physics/StaticGrid.h"

#include <algorithm>
#include <cmath>

#include <glm/common.hpp>

namespace isle::physics {

namespace {
// Cell coordinates fit 21 bits each in a key; farther places are not filed.
constexpr float kMaxCoordinate = 1 << 20;
}  // namespace

bool StaticGrid::CellOf(glm::vec3 p, glm::ivec3& out) {
    for (int i = 0; i < 3; ++i) {
        const float c = std::floor(p[i]);  // one-metre cells
        // Written so that NaN fails too.
        if (!(c >= -kMaxCoordinate && c <= kMaxCoordinate)) return false;
        out[i] = static_cast<int>(c);
    }
    return true;
}

int32_t StaticGrid::FindOrInsert(uint64_t cell) {
    if (slots_.empty()) slots_.assign(kSlots, Slot{});
    if (const int32_t found = Find(cell); found >= 0) return found;
    // At most half full, so that a miss ends after a slot or two; past that,
    // items go unfiled.
    if (2 * (usedCells_ + 1) > kSlots) return -1;
    size_t s = (cell * 0x9E3779B97F4A7C15ull) >> 40 & (kSlots - 1);
    while (slots_[s].cell != kNoCell) s = (s + 1) & (kSlots - 1);
    slots_[s].cell = cell;
    ++usedCells_;
    return static_cast<int32_t>(s);
}

bool StaticGrid::Add(uint32_t item, glm::vec3 lo, glm::vec3 hi) {
    const glm::vec3 half = 0.5f * (hi - lo);
    glm::ivec3 c;
    // Written so that NaN fails too.
    if (!(half.x <= kMaxHalfSize && half.y <= kMaxHalfSize && half.z <= kMaxHalfSize)) return false;
    if (!CellOf(0.5f * (lo + hi), c)) return false;
    const uint64_t cell = Key(c.x, c.y, c.z);
    const int32_t slot = FindOrInsert(cell);
    if (slot < 0) return false;
    // The centre is within reach_ of every point of the bounds, with a sliver
    // to spare for its rounding.
    reach_ = glm::max(reach_, half + 1e-3f);
    if (item >= entries_.size()) entries_.resize(item + 1);
    entries_[item] = Entry{slots_[slot].head, cell, lo, hi};
    slots_[slot].head = static_cast<int32_t>(item);
    ++filed_;
    return true;
}

void StaticGrid::Remove(uint32_t item) {
    const int32_t slot = Find(entries_[item].cell);
    for (int32_t* link = &slots_[slot].head; *link != kNotFiled; link = &entries_[*link].next) {
        if (*link != static_cast<int32_t>(item)) continue;
        *link = entries_[item].next;
        // Once a map is hidden, its cells go too: the table holds the cells
        // of what is shown, not of every map ever shown.
        if (--filed_ == 0) {
            slots_.assign(kSlots, Slot{});
            usedCells_ = 0;
            reach_ = glm::vec3(0.0f);
        }
        return;
    }
}

bool StaticGrid::ForEachMeeting(glm::vec3 lo, glm::vec3 hi, FunctionRef<bool(uint32_t)> fn) const {
    glm::ivec3 a, b;
    if (usedCells_ == 0 || !CellOf(lo - reach_, a) || !CellOf(hi + reach_, b)) return true;
    for (int x = a.x; x <= b.x; ++x)
        for (int y = a.y; y <= b.y; ++y)
            for (int z = a.z; z <= b.z; ++z) {
                const int32_t slot = Find(Key(x, y, z));
                if (slot < 0) continue;
                for (int32_t i = slots_[slot].head; i != kNotFiled; i = entries_[i].next) {
                    const Entry& e = entries_[i];
                    const bool meets = e.lo.x <= hi.x && e.hi.x >= lo.x && e.lo.y <= hi.y && e.hi.y >= lo.y &&
                                       e.lo.z <= hi.z && e.hi.z >= lo.z;
                    if (meets && !fn(static_cast<uint32_t>(i))) return false;
                }
            }
    return true;
}

}  // namespace isle::physics
