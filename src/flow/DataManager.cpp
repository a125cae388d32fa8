#include "flow/DataManager.h"

#include <algorithm>

namespace isle {

void DataManager::Awake() {
    ADataManager::Awake();
    SetDataManager(this);
}

int DataManager::NextLevel() {
    int level = GetLevel() + 1;
    SetInt(LEVEL, level);
    return level;
}

int DataManager::PrevLevel() {
    int level = std::max(GetLevel() - 1, DEFAULT_LEVEL);
    SetInt(LEVEL, level);
    return level;
}

bool DataManager::IsUnlockNumCharacter(int num) {
    UnlockNumCharacter(0);
    return GetInt(std::string(NUMCHARACTER) + std::to_string(num), 0) == 1;
}

}  // namespace isle
