/*
 * Stores the entries in a slot vector whose removed slots stay empty until a new type reuses them,
 * and turns nearby pickups into credits. Update asks the roster, then the physics, sends each
 * eligible pickup flying and schedules a callback that ends in AddResource. Count changes are
 * written before OnUpdateResources is raised, so a listener that reads back sees the new number.
 */
#include "gathering/Inventory.h"

#include <string>

#include "gathering/Pickup.h"
#include "gathering/PickupRoster.h"
#include "platform/bodies/Collider.h"
#include "platform/bodies/PhysicsScene.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "services/QVManager.h"
#include "services/SoundManager.h"

namespace isle {

std::vector<const Resource*> Inventory::ResourceDic() const {
    std::vector<const Resource*> out;
    for (const auto& slot : _slots)
        if (slot) out.push_back(&*slot);
    return out;
}

const Resource* Inventory::Find(BlockType blockType) const {
    for (const auto& slot : _slots)
        if (slot && slot->_BlockType() == blockType) return &*slot;
    return nullptr;
}

// The const_cast is allowed because the slots belong to this non-const object.
Resource* Inventory::Entry(BlockType blockType) { return const_cast<Resource*>(Find(blockType)); }

int32_t Inventory::GetResources(BlockType blockType) const {
    const Resource* r = Find(blockType);
    // A missing entry and one that stands at 0 both answer 0; Find tells them apart.
    return r ? r->Resources() : 0;
}

void Inventory::CreateResource(BlockType blockType) {
    if (Find(blockType)) {
        log::Error("Inventory on '" + gameObject().name() + "': a second entry of block type " +
                   std::to_string(int(blockType)) + " was asked for; the existing one is kept");
        return;
    }
    // Last freed, first reused: if slot 1 and then slot 2 were emptied, the next new type lands in
    // slot 2.
    if (!_freeSlots.empty()) {
        size_t slot = _freeSlots.back();
        _freeSlots.pop_back();
        _slots[slot].emplace(blockType);
    } else {
        _slots.emplace_back(std::in_place, blockType);
    }
    OnUpdateResources.Invoke();
}

void Inventory::AddResource(BlockType blockType, int32_t count) {
    if (!Find(blockType)) CreateResource(blockType);
    // Looked up only after CreateResource, which may grow _slots and move the entries; a pointer
    // taken before it could dangle.
    Entry(blockType)->AddResource(count);
    OnUpdateResources.Invoke();
}

void Inventory::SetResource(BlockType blockType, int32_t blockCount) {
    if (!Find(blockType)) CreateResource(blockType);
    Entry(blockType)->SetResource(blockCount);
    OnUpdateResources.Invoke();
}

void Inventory::DropResource(BlockType blockType, int32_t count) {
    Resource* entry = Entry(blockType);
    if (!entry) return;
    entry->RemoveResource(count);
    OnUpdateResources.Invoke();
    // Looked up again: a listener may have changed the inventory meanwhile.
    for (size_t i = 0; i < _slots.size(); ++i) {
        // Holding 3 and dropping 5 leaves 0 and frees the slot, unless a listener has credited the
        // type again. Resetting instead of erasing keeps the indices in _freeSlots valid.
        if (_slots[i] && _slots[i]->_BlockType() == blockType && _slots[i]->Resources() <= 0) {
            _slots[i].reset();
            _freeSlots.push_back(i);
        }
    }
}

void Inventory::Update() {
    const glm::vec3 here = transform().position();
    // Most frames nothing grabbable is near: skip asking for every block around.
    if (!PickupRoster::Of(world()).AnyGrabbableWithin(here, GRAB_RADIUS)) return;
    for (Collider* c : PhysicsScene::Of(world()).OverlapSphere(here, GRAB_RADIUS)) {
        if (!c->gameObject().CompareTag(Pickup::TAG)) continue;
        Pickup* pickup = c->GetComponent<Pickup>();
        if (!pickup || !pickup->CanGrab) continue;
        // The type is taken now: the pickup is gone when the credit lands.
        BlockType type = pickup->_BlockType();
        pickup->Grab(GRAB_DURATION, here + glm::vec3(0, 1, 0));
        // Waits as long as the flight, 0.2 s, so the count rises as the pickup arrives.
        InvokeCallback(GRAB_DURATION, [this, type] {
            AddResource(type, 1);
            ++_gathered;
            if (QVManager* qv = QVManager::instance.get())
                if (SoundManager* sound = qv->soundManager.get())
                    sound->PlayEffect("Pop1", 1, world().random().Range(0.6f, 1.0f), "", 0.03f);
        });
    }
}

}  // namespace isle
