/*
 * Binds authored records to their content field names and indexes them by type. The arrays must be
 * filled before Awake, where Build enters each record's address in a map; Block, Item and Arrow
 * then search those maps through Find. Since the maps point into the vectors, resizing or
 * replacing a vector afterwards would leave them dangling.
 */
#include "flow/GamePersistentData.h"

#include <set>
#include <string>

#include "platform/core/Log.h"

namespace isle {

void BlockData::VisitFields(FieldVisitor& v) {
    v("blockType", blockType);
    v("sprite", sprite);
    // The member ends in an underscore because template is a C++ keyword; the content field has
    // the plain name.
    v("template", template_);
    v("pickup", pickup);
}

void EntityData::VisitFields(FieldVisitor& v) {
    v("entityType", entityType);
    v("sprite", sprite);
    v("template", template_);
}

void ItemData::VisitFields(FieldVisitor& v) {
    v("itemCategory", itemCategory);
    v("itemType", itemType);
    v("sprite", sprite);
    v("template", template_);
    v("duration", duration);
    v("damage", damage);
    v("speed", speed);
    v("price", price);
}

void ArrowData::VisitFields(FieldVisitor& v) {
    v("arrowType", arrowType);
    v("template", template_);
    v("sprite", sprite);
}

void GamePersistentData::VisitFields(FieldVisitor& v) {
    v("blockDatas", _blockDatas);
    v("entityDatas", _entityDatas);
    v("itemDatas", _itemDatas);
    v("arrowDatas", _arrowDatas);
    v("botTemplate", botTemplate);
    v("characterTemplates", characterTemplates);
}

namespace {

// Inserts every record under its key, in array order. A repeated key is a
// content error: it and the rest of that catalogue are left out.
template <class Key, class Record>
void Build(std::vector<Record>& records, Key Record::*key, std::map<Key, Record*>& dic, const char* catalogue) {
    // The loop takes references so that the stored address is the vector element's and not a
    // copy's.
    for (Record& r : records) {
        // emplace keeps the entry already there, so the first record wins: types 0, 1, 1, 2 index
        // 0 and the first 1, and 2 is never reached.
        if (!dic.emplace(r.*key, &r).second) {
            log::Error(std::string("GamePersistentData: ") + catalogue + " has a second record of type " +
                       std::to_string(int(r.*key)) + "; it and the records after it are ignored");
            return;
        }
    }
}

template <class Key, class Record>
const Record* Find(std::map<Key, Record*>& dic, Key t, const char* catalogue,
                   std::set<std::pair<std::string, int>>& reported) {
    auto it = dic.find(t);
    if (it != dic.end()) return it->second;
    // The catalogue is part of the key because type numbers repeat between catalogues: a missing
    // block 2 must not silence a missing arrow 2.
    if (reported.emplace(catalogue, int(t)).second)
        log::Error(std::string("GamePersistentData: ") + catalogue + " has no record of type " + std::to_string(int(t)));
    return nullptr;
}

}  // namespace

void GamePersistentData::Awake() {
    QVSingleton<GamePersistentData>::Awake();
    // An object that is not the registered instance leaves its maps empty.
    if (Instance.get() != this) return;
    Build(_blockDatas, &BlockData::blockType, _blockDic, "the block catalogue");
    Build(_entityDatas, &EntityData::entityType, _entityDic, "the entity catalogue");
    Build(_itemDatas, &ItemData::itemType, _itemDic, "the item catalogue");
    Build(_arrowDatas, &ArrowData::arrowType, _arrowDic, "the arrow catalogue");
}

const BlockData* GamePersistentData::Block(BlockType t) { return Find(_blockDic, t, "the block catalogue", _reported); }
const ItemData* GamePersistentData::Item(ItemType t) { return Find(_itemDic, t, "the item catalogue", _reported); }
const ArrowData* GamePersistentData::Arrow(ArrowType t) { return Find(_arrowDic, t, "the arrow catalogue", _reported); }

}  // namespace isle
