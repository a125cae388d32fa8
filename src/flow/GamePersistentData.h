#pragma once
// The one place where authored content data is looked up by type: block,
// entity, item and arrow records, the bot template and the playable
// characters. The dictionaries are built at creation, before any first frame,
// and read-only afterwards.

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "flow/GameTypes.h"
#include "foundation/QVSingleton.h"
#include "platform/content/AssetTypes.h"

namespace isle {

struct BlockData {
    BlockType blockType = BlockType::Wood;
    std::shared_ptr<const Image> sprite;  // the resource's icon in the inventory bar
    Ref<GameObject> template_;            // the block a character builds
    Ref<GameObject> pickup;
    void VisitFields(FieldVisitor& v);
};

struct EntityData {
    EntityType entityType = EntityType::Chicken;
    std::shared_ptr<const Image> sprite;
    Ref<GameObject> template_;
    void VisitFields(FieldVisitor& v);
};

struct ItemData {
    ItemCategory itemCategory = ItemCategory::Axe;
    ItemType itemType = ItemType::Axe;
    std::shared_ptr<const Image> sprite;
    Ref<GameObject> template_;  // the tool held in the hand
    float duration = 0;
    float damage = 1;  // break damage per blow
    float speed = 1;   // divides the character's break interval
    int price = 0;
    void VisitFields(FieldVisitor& v);
};

struct ArrowData {
    ArrowType arrowType = ArrowType::Wood;
    Ref<GameObject> template_;  // the arrow the bow fires
    std::shared_ptr<const Image> sprite;
    void VisitFields(FieldVisitor& v);
};

class GamePersistentData : public QVSingleton<GamePersistentData> {
    ISLE_COMPONENT(GamePersistentData)
    std::vector<BlockData> _blockDatas;
    std::vector<EntityData> _entityDatas;
    std::vector<ItemData> _itemDatas;
    std::vector<ArrowData> _arrowDatas;
    Ref<GameObject> botTemplate;
    std::vector<Ref<GameObject>> characterTemplates;  // entry 0 is the player's default

    void VisitFields(FieldVisitor& v) override;
    void Awake() override;

    // Built at creation; they point into the record arrays above.
    std::map<BlockType, BlockData*>& BlockDic() { return _blockDic; }
    std::map<EntityType, EntityData*>& EntityDic() { return _entityDic; }
    std::map<ItemType, ItemData*>& ItemDic() { return _itemDic; }
    std::map<ArrowType, ArrowData*>& ArrowDic() { return _arrowDic; }

    // Lookups that readers rely on: a missing record is a content error,
    // logged once per type, and gives null.
    const BlockData* Block(BlockType t);
    const ItemData* Item(ItemType t);
    const ArrowData* Arrow(ArrowType t);

private:
    std::map<BlockType, BlockData*> _blockDic;
    std::map<EntityType, EntityData*> _entityDic;
    std::map<ItemType, ItemData*> _itemDic;
    std::map<ArrowType, ArrowData*> _arrowDic;
    std::set<std::pair<std::string, int>> _reported;  // missing types already logged
};

}  // namespace isle
