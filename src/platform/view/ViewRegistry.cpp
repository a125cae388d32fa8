#include "platform/view/ViewRegistry.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/view/BlockRenderer.h"

namespace isle {

uint64_t ViewRegistry::Key(glm::ivec3 c) {
    // 21 bits per axis: a million cells either way, far beyond any island.
    constexpr uint64_t mask = (uint64_t(1) << 21) - 1;
    return (uint64_t(uint32_t(c.x)) & mask) | ((uint64_t(uint32_t(c.y)) & mask) << 21) |
           ((uint64_t(uint32_t(c.z)) & mask) << 42);
}

glm::ivec3 ViewRegistry::CellOf(const glm::vec3& centre) {
    return {int(std::lround(centre.x)), int(std::lround(centre.y - 0.5f)), int(std::lround(centre.z))};
}

void ViewRegistry::Add(MeshRenderer* r) {
    std::erase(renderers_, r);
    renderers_.push_back(r);
}

void ViewRegistry::Remove(MeshRenderer* r) { std::erase(renderers_, r); }

void ViewRegistry::Add(BlobShadow* s) {
    std::erase(shadows_, s);
    shadows_.push_back(s);
}

void ViewRegistry::Remove(BlobShadow* s) { std::erase(shadows_, s); }

uint16_t ViewRegistry::LookId(std::string_view look) {
    for (size_t i = 0; i < looks_.size(); ++i)
        if (looks_[i] == look) return uint16_t(i);
    looks_.emplace_back(look);
    return uint16_t(looks_.size() - 1);
}

void ViewRegistry::NoteChange(glm::ivec3 cell, Cell& c) {
    if (!trackChanges_ || c.changed) return;
    c.changed = true;
    changed_.push_back(cell);
}

void ViewRegistry::AddBlock(BlockRenderer& b) {
    if (b.placed_) RemoveBlock(b);
    b.cell_ = CellOf(b.transform().position());
    b.placed_ = true;
    Cell& c = cells_[Key(b.cell_)];
    if (c.owners.empty()) ++blockCount_;
    c.owners.push_back(&b);
    NoteChange(b.cell_, c);
}

void ViewRegistry::RemoveBlock(BlockRenderer& b) {
    if (!b.placed_) return;
    b.placed_ = false;
    auto it = cells_.find(Key(b.cell_));
    if (it == cells_.end()) return;
    std::erase(it->second.owners, &b);
    // An emptied cell stays in the map: a map hidden on Home comes back into
    // the same cells, and its change mark must survive until it is taken.
    if (it->second.owners.empty()) --blockCount_;
    NoteChange(b.cell_, it->second);
}

std::optional<uint16_t> ViewRegistry::LookAt(glm::ivec3 cell) {
    auto it = cells_.find(Key(cell));
    if (it == cells_.end() || it->second.owners.empty()) return std::nullopt;
    // Read now rather than at enable time: code that adds the component to an
    // active object sets the look just after its OnEnable.
    return LookId(it->second.owners.back()->look);
}

BlockRenderer* ViewRegistry::BlockAt(glm::ivec3 cell) const {
    auto it = cells_.find(Key(cell));
    return it == cells_.end() || it->second.owners.empty() ? nullptr : it->second.owners.back();
}

std::vector<glm::ivec3> ViewRegistry::OccupiedCells() const {
    std::vector<glm::ivec3> out;
    out.reserve(cells_.size());
    for (const auto& [key, c] : cells_)
        if (!c.owners.empty()) out.push_back(c.owners.back()->cell_);
    return out;
}

std::optional<float> ViewRegistry::GroundBelow(const glm::vec3& p, float reach) const {
    const int x = int(std::lround(p.x)), z = int(std::lround(p.z));
    // A cell's top is at y + 1: allow feet sunk a quarter metre into it.
    const int top = int(std::floor(p.y + 0.25f)) - 1;
    const int bottom = int(std::floor(p.y - reach)) - 1;
    for (int y = top; y >= bottom; --y)
        if (auto it = cells_.find(Key({x, y, z})); it != cells_.end() && !it->second.owners.empty())
            return float(y + 1);
    return std::nullopt;
}

void ViewRegistry::SetTrackChanges(bool on) {
    trackChanges_ = on;
    if (!on) {
        for (auto& [key, c] : cells_) c.changed = false;
        changed_.clear();
    }
}

std::vector<glm::ivec3> ViewRegistry::TakeChangedCells() {
    std::vector<glm::ivec3> out;
    out.swap(changed_);
    for (const glm::ivec3& cell : out)
        if (auto it = cells_.find(Key(cell)); it != cells_.end()) it->second.changed = false;
    return out;
}

}  // namespace isle
