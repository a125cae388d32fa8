/*
 * Turns the saved level into a map template, keeping loaded templates by index and the current
 * choice in _mapLast. Awake must run before GetMap, as it sizes the list that _GetMap indexes.
 */
#include "flow/ResourcesManager.h"

#include "flow/DataManager.h"
#include "flow/Map.h"
#include "platform/core/Log.h"

namespace isle {

void ResourcesManager::Awake() {
    AResourcesManager::Awake();
    // A count of zero would make the modulo in _GetMap divide by zero.
    if (numberMaps < 1) {
        log::Error("ResourcesManager: numberMaps is " + std::to_string(numberMaps) + "; at least one map is needed");
        numberMaps = 1;
    }
    _maps.assign(size_t(numberMaps), Ref<Map>());
    RESOURCESMANAGER = this;
}

void ResourcesManager::SetMapLast(Map* m) { _mapLast = m; }

Map* ResourcesManager::GetMap() {
    if (Map* last = mapLast()) return last;
    int num = DATAMANAGER->GetLevel() - 1;
    // With 5 maps, level 5 takes index 4; level 6 gives 5 and draws from ignoreFirstMapRandom to 4
    // instead.
    if (num >= numberMaps) num = world().random().Range(ignoreFirstMapRandom, numberMaps);
    _mapLast = _GetMap(num);
    return _mapLast.get();
}

Map* ResourcesManager::_GetMap(int num) {
    // Levels count from 1, so a negative index only comes from a damaged save.
    int i = ((num % numberMaps) + numberMaps) % numberMaps;
    // A failed load leaves the slot empty, so the next request tries again.
    if (!_maps[size_t(i)]) {
        _maps[size_t(i)] = Load<Map>(std::string(PATH_MAP) + "Map" + std::to_string(i));
        if (!_maps[size_t(i)]) log::Error("ResourcesManager: map template '" + std::string(PATH_MAP) + "Map" + std::to_string(i) + "' is missing or has no Map component");
    }
    return _maps[size_t(i)].get();
}

}  // namespace isle
