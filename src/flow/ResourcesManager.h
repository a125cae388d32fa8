#pragma once
// Chooses the map template of the next round from the saved level, loads it
// on demand and remembers the choice until a round is won.

#include <vector>

#include "foundation/AResourcesManager.h"

namespace isle {

class Map;

class ResourcesManager : public AResourcesManager {
    ISLE_COMPONENT(ResourcesManager)
    static constexpr const char* PATH_MAP = "Maps/";
    // Lowest map index used once the levels have run past the last map.
    int ignoreFirstMapRandom = 0;
    int numberMaps = 1;

    void VisitFields(FieldVisitor& v) override {
        v("ignoreFirstMapRandom", ignoreFirstMapRandom);
        v("numberMaps", numberMaps);
    }
    void Awake() override;

    Map* mapLast() const { return _mapLast.get(); }
    void SetMapLast(Map* m);
    // The template of the current level's map (random past the last map).
    Map* GetMap();
    // Template `num` modulo the map count, loaded on first use and kept.
    Map* _GetMap(int num);

private:
    Ref<Map> _mapLast;
    std::vector<Ref<Map>> _maps;
};

}  // namespace isle
