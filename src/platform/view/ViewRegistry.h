#pragma once
// ViewRegistry: what a world shows, kept up to date by the render components
// themselves (they register while enabled), so the frame can be built without
// walking thousands of block objects: the mesh renderers, the blob shadows and
// the block cells with their looks. Made on first use (ViewRegistry::Of) and
// owned by the world; it has no GPU side and runs headless too.
//
// Block edits are cheap: a cell map update, plus a note of the changed cell
// while a consumer tracks changes (SetTrackChanges), so that hiding a whole
// map and bringing it back costs a few hash-map operations per block.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/core/World.h"

namespace isle {

class MeshRenderer;
class BlobShadow;
class BlockRenderer;

class ViewRegistry final : public WorldSystem {
public:
    explicit ViewRegistry(World&) {}
    static ViewRegistry& Of(World& world) { return world.GetOrCreateSystem<ViewRegistry>(); }

    // Enabled renderers and shadows, in the order they were enabled.
    const std::vector<MeshRenderer*>& renderers() const { return renderers_; }
    const std::vector<BlobShadow*>& shadows() const { return shadows_; }

    // --- blocks -------------------------------------------------------------
    static glm::ivec3 CellOf(const glm::vec3& centre);
    // The look shown in `cell` (an index into looks()), if a block holds it.
    std::optional<uint16_t> LookAt(glm::ivec3 cell);
    // The block shown in `cell` (the latest of those holding it), or null.
    BlockRenderer* BlockAt(glm::ivec3 cell) const;
    size_t blockCount() const { return blockCount_; }
    // Look names in the order first seen; a look's index never changes.
    const std::vector<std::string>& looks() const { return looks_; }
    uint16_t LookId(std::string_view look);
    // Every occupied cell, in no particular order.
    std::vector<glm::ivec3> OccupiedCells() const;
    // The height of the top of the highest block in the column under `p`
    // whose top lies at most a little above p.y and at most `reach` below it.
    std::optional<float> GroundBelow(const glm::vec3& p, float reach) const;

    // While on, cells whose content changed are collected for TakeChangedCells
    // (once per cell until taken). Off by default: nobody drains them headless.
    void SetTrackChanges(bool on);
    std::vector<glm::ivec3> TakeChangedCells();

private:
    friend class MeshRenderer;
    friend class BlobShadow;
    friend class BlockRenderer;

    struct Cell {
        // Later blocks in one cell cover earlier ones; when the last leaves the
        // one before it shows again. Almost always a single entry.
        std::vector<BlockRenderer*> owners;
        bool changed = false;
    };

    void Add(MeshRenderer* r);
    void Remove(MeshRenderer* r);
    void Add(BlobShadow* s);
    void Remove(BlobShadow* s);
    void AddBlock(BlockRenderer& b);
    void RemoveBlock(BlockRenderer& b);
    void NoteChange(glm::ivec3 cell, Cell& c);
    static uint64_t Key(glm::ivec3 cell);

    std::vector<MeshRenderer*> renderers_;
    std::vector<BlobShadow*> shadows_;
    std::unordered_map<uint64_t, Cell> cells_;
    std::vector<std::string> looks_;
    std::vector<glm::ivec3> changed_;
    size_t blockCount_ = 0;
    bool trackChanges_ = false;
};

}  // namespace isle
