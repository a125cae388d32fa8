#include "characters/SeeThroughOccluders.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "characters/Cam.h"
#include "characters/Character.h"
#include "characters/Player.h"
#include "flow/Game.h"
#include "flow/Map.h"
#include "foundation/QVTool.h"
#include "platform/camera/Camera.h"
#include "platform/core/World.h"
#include "platform/view/BlockRenderer.h"
#include "platform/view/ViewRegistry.h"

namespace isle {
namespace {

// Where the lines of sight end on the figure: its legs, its chest, its head.
constexpr float kSightHeights[] = {0.4f, 1.1f, 1.9f};
// Samples along each line, and how far short of the figure they stop (a
// block the figure stands against is beside it, not in front of it).
constexpr float kSampleStep = 0.15f;
constexpr float kStopShort = 0.4f;

// The cell holding a point: blocks are centred on whole x and z and span one
// metre up from a whole y.
glm::ivec3 CellAt(glm::vec3 p) {
    return {int(std::floor(p.x + 0.5f)), int(std::floor(p.y)), int(std::floor(p.z + 0.5f))};
}

}  // namespace

void SeeThroughOccluders::VisitFields(FieldVisitor& v) {
    v("color", color);
    v("holdTime", holdTime);
}

std::vector<BlockRenderer*> SeeThroughOccluders::Occluders(const ViewRegistry& cells, glm::vec3 eye, glm::vec3 feet) {
    std::vector<BlockRenderer*> out;
    for (float height : kSightHeights) {
        const glm::vec3 target = feet + glm::vec3(0, height, 0);
        const float length = glm::length(target - eye) - kStopShort;
        if (!(length > 0)) continue;
        const glm::vec3 step = glm::normalize(target - eye) * kSampleStep;
        glm::ivec3 last{INT32_MIN};
        glm::vec3 p = eye;
        for (float along = 0; along <= length; along += kSampleStep, p += step) {
            const glm::ivec3 cell = CellAt(p);
            if (cell == last) continue;
            last = cell;
            if (cell.y < 0) continue;  // the ground itself
            BlockRenderer* block = cells.BlockAt(cell);
            if (block && std::find(out.begin(), out.end(), block) == out.end()) out.push_back(block);
        }
    }
    return out;
}

void SeeThroughOccluders::LateUpdate() {
    Character* figure = PLAYER ? PLAYER->_Character() : nullptr;
    Camera* camera = CAM && CAM->qvCamera ? CAM->qvCamera.get() : nullptr;
    if (!figure || !camera || !GAME || GAME->state() != States::Playing) {
        RestoreAll();
        return;
    }
    const double now = time().time;
    for (BlockRenderer* hit :
         Occluders(ViewRegistry::Of(world()), camera->transform().position(), figure->transform().position()))
        Fade(*hit, now);
    for (auto it = groups_.begin(); it != groups_.end();) {
        if (now - it->second.lastSeen > holdTime) {
            Restore(it->second);
            for (const Faded& f : it->second.blocks) groupOf_.erase(f.block.get());
            it = groups_.erase(it);
        } else {
            ++it;
        }
    }
    // Blocks destroyed while faded (a felled tree) leave nothing to restore.
    std::erase_if(groupOf_, [this](const auto& entry) { return !groups_.contains(entry.second); });
}

void SeeThroughOccluders::Fade(BlockRenderer& hit, double now) {
    if (auto known = groupOf_.find(&hit); known != groupOf_.end()) {
        groups_[known->second].lastSeen = now;
        return;
    }
    // The object the block is part of: its parent, unless that is the map
    // itself or too big to fade whole.
    const GameObject* owner = &hit.gameObject();
    std::vector<BlockRenderer*> members{&hit};
    const Map* map = GAME ? GAME->map() : nullptr;
    if (const Transform* parent = hit.transform().parent();
        parent && (!map || &parent->gameObject() != &map->gameObject())) {
        std::vector<BlockRenderer*> all = parent->gameObject().GetComponentsInChildren<BlockRenderer>();
        if (all.size() <= MAX_GROUP) {
            owner = &parent->gameObject();
            members = std::move(all);
        }
    }
    Group& group = groups_[owner];
    group.lastSeen = now;
    for (BlockRenderer* b : members) {
        if (groupOf_.contains(b)) continue;  // already faded with another object
        groupOf_[b] = owner;
        group.blocks.push_back({Ref<BlockRenderer>(b), b->materials});
        QVTool::SetRendererColor(*b, color);
    }
}

void SeeThroughOccluders::Restore(Group& group) {
    for (Faded& f : group.blocks)
        if (BlockRenderer* b = f.block.get()) {
            b->materials = std::move(f.original);
            b->Refresh();
        }
    group.blocks.clear();
}

void SeeThroughOccluders::RestoreAll() {
    for (auto& [owner, group] : groups_) Restore(group);
    groups_.clear();
    groupOf_.clear();
}

size_t SeeThroughOccluders::fadedCount() const {
    size_t n = 0;
    for (const auto& [owner, group] : groups_)
        for (const Faded& f : group.blocks) n += f.block ? 1 : 0;
    return n;
}

}  // namespace isle
