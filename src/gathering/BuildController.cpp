#include "gathering/BuildController.h"

#include <cmath>

#include "characters/Character.h"
#include "flow/GamePersistentData.h"
#include "flow/RoundEvents.h"
#include "gathering/Breakable.h"
#include "gathering/Inventory.h"
#include "gathering/RoundMap.h"
#include "platform/bodies/PhysicsScene.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace isle {

glm::vec3 BuildController::TargetCell(const glm::vec3& position, const glm::vec3& forward) {
    glm::vec3 p = position + forward + glm::vec3(0, 0.5f, 0);
    // nearbyint rounds halves to even under the default rounding mode.
    return {std::nearbyint(p.x), -0.5f, std::nearbyint(p.z)};
}

std::optional<BlockType> BuildController::ChooseBlock(const Inventory& inventory) {
    const Resource* best = nullptr;
    for (const Resource* r : inventory.ResourceDic()) {
        if (r->_BlockType() != BlockType::Wood && r->_BlockType() != BlockType::Stone) continue;
        // An entry can sit at zero (created or set so); building with it
        // would make a block out of nothing.
        if (r->Resources() <= 0) continue;
        // Strictly more wins, so the earlier entry keeps a tie.
        if (!best || r->Resources() > best->Resources()) best = r;
    }
    if (!best) return std::nullopt;
    return best->_BlockType();
}

void BuildController::Start() {
    inventory = GetComponent<Inventory>();
    BuildMode = true;
}

void BuildController::Update() {
    if (!BuildMode || transform().position().y <= LOWEST_BUILDER) return;
    const glm::vec3 cell = TargetCell(transform().position(), transform().forward());
    if (PhysicsScene::Of(world()).CheckSphere(cell, CELL_PROBE_RADIUS)) return;
    Inventory* stock = inventory.get();
    if (!stock) return;
    std::optional<BlockType> type = ChooseBlock(*stock);
    if (!type) return;
    GamePersistentData* data = GamePersistentData::Instance.get();
    const BlockData* record = data ? data->Block(*type) : nullptr;
    if (!record || !record->template_) {
        // Nothing spent: a catalogue without the block is a content error, logged once by the lookup.
        return;
    }
    stock->DropResource(*type, 1);
    GameObject* block = world().Instantiate(*record->template_, cell, glm::quat(1, 0, 0, 0), RoundMapObject(*this));
    if (!block) return;
    if (Breakable* breakable = block->GetComponent<Breakable>()) world().Destroy(breakable);
    OnBuild.Invoke();
    if (Character* builder = GetComponent<Character>()) EmitBuild(*builder, int(cell.x), int(cell.z));
}

}  // namespace isle
