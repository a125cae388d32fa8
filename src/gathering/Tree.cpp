#include "gathering/Tree.h"

#include "foundation/QVTool.h"
#include "gathering/Block.h"
#include "platform/bodies/Collider.h"
#include "platform/core/World.h"
#include "platform/tween/Tweens.h"
#include "platform/view/BlockRenderer.h"
#include "wildlife/Bird.h"
#include "wildlife/Hive.h"
#include "services/QVManager.h"
#include "services/SoundManager.h"

namespace isle {
namespace {

// Block cells are drawn at full size whatever their scale, so a block that has
// shrunk away is taken out of the drawn island, and put back on return.
void ShowCell(GameObject& block, bool show) {
    if (BlockRenderer* look = block.GetComponent<BlockRenderer>()) look->SetEnabled(show);
}

}  // namespace

void Tree::VisitFields(FieldVisitor& v) {
    Breakable::VisitFields(v);
    v("blockToDrop", _blockToDrop);
    v("maxBlockToDrop", _maxBlockToDrop);
    v("bird", bird);
    v("hive", hive);
}

void Tree::Awake() {
    Breakable::Awake();
    initBlocksScale.clear();
    for (GameObject* child : QVTool::GetChildObjects(transform()))
        initBlocksScale.push_back(child->transform().localScale());
}

void Tree::Damage(float damage) {
    Breakable::Damage(damage);
    // Any hit that reaches the tree startles the bird and shakes the hive
    // loose, even one on a felled tree.
    if (Bird* perched = bird.get()) {
        bird = {};
        perched->FlyAway();
    }
    if (Hive* hanging = hive.get()) {
        hive = {};
        hanging->Fall();
    }
    if (_isDead) return;
    _health -= damage;
    Punch();
    if (_health <= 0) Break();
}

void Tree::Break() {
    if (QVManager* qv = QVManager::instance.get())
        if (SoundManager* sounds = qv->soundManager.get())
            sounds->PlayEffect("Treefall", 1, world().random().Range(0.8f, 1.2f), "", 0.03f);
    Kill();
    if (Collider* c = GetComponent<Collider>()) c->SetEnabled(false);
    // All the work happens now; the routine only outlives the frame.
    StartRoutine([this, done = false]() mutable {
        if (done) return Wait::Done();
        done = true;
        int dropping = 0;
        for (GameObject* child : QVTool::GetChildObjects(transform())) {
            Tweens::Scale(child->transform(), 0.0f, SHRINK_DURATION).OnComplete([child] { ShowCell(*child, false); });
            Block* block = child->GetComponent<Block>();
            if (!block) continue;
            block->EnableCollider(false);
            if (block->_BlockType() == _blockToDrop && dropping < _maxBlockToDrop) {
                SpawnPickup(child->transform().position());
                SpawnPickup(child->transform().position());
                ++dropping;
            }
        }
        return Wait::EndOfFrame();
    });
}

void Tree::Restore() {
    Breakable::Restore();
    if (Collider* c = GetComponent<Collider>()) c->SetEnabled(true);
    std::vector<GameObject*> children = QVTool::GetChildObjects(transform());
    for (size_t i = 0; i < children.size(); ++i) {
        GameObject& child = *children[i];
        Tweens::Kill(child);
        if (i < initBlocksScale.size()) child.transform().SetLocalScale(initBlocksScale[i]);
        ShowCell(child, true);
        if (Block* block = child.GetComponent<Block>()) block->EnableCollider(true);
    }
    Pop();
}

}  // namespace isle
