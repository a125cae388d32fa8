/*
 * Steps the saved level and records unlocked characters through ADataManager's integer store. Both
 * level steps start from GetLevel's corrected value, so they also replace a bad saved level with a
 * valid one.
 */
#include "flow/DataManager.h"

#include <algorithm>
#include <limits>
#include <string>

#include "platform/core/Log.h"

namespace isle {

void DataManager::Awake() {
    ADataManager::Awake();
    SetDataManager(this);
}

int DataManager::GetLevel() const {
    const int level = GetInt(LEVEL, DEFAULT_LEVEL);
    if (level >= DEFAULT_LEVEL) return level;
    if (_reportedBadLevel != level) {
        _reportedBadLevel = level;
        log::Warn("DataManager: the saved level " + std::to_string(level) + " is below " +
                  std::to_string(DEFAULT_LEVEL) + "; level " + std::to_string(DEFAULT_LEVEL) + " is played");
    }
    return DEFAULT_LEVEL;
}

int DataManager::NextLevel() {
    const int level = GetLevel();
    // Adding 1 to the largest int would be signed overflow, which is undefined.
    const int next = level == std::numeric_limits<int>::max() ? level : level + 1;
    SetInt(LEVEL, next);
    return next;
}

int DataManager::PrevLevel() {
    int level = std::max(GetLevel() - 1, DEFAULT_LEVEL);
    SetInt(LEVEL, level);
    return level;
}

bool DataManager::IsUnlockNumCharacter(int num) {
    // This query also writes: asking about any character stores the unlock of character 0.
    UnlockNumCharacter(0);
    return GetInt(std::string(NUMCHARACTER) + std::to_string(num), 0) == 1;
}

}  // namespace isle
