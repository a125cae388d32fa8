#pragma once
// The game's saved progress: the level reached (it chooses the map, gates
// unlocks and switches on beginner help), the player's name and characters.

#include <optional>

#include "foundation/ADataManager.h"

namespace isle {

class DataManager : public ADataManager {
    ISLE_COMPONENT(DataManager)
    static constexpr const char* PSEUDO = "PSEUDO";
    static constexpr const char* LEVEL = "LEVEL";
    static constexpr const char* NUMCHARACTER = "NUMCHARACTER";
    static constexpr int DEFAULT_LEVEL = 1;

    DataManager() : ADataManager({}, 1) {}

    void Awake() override;

    // Levels count from 1: a saved level below that (a hand edit) reads as 1,
    // with one warning per value seen.
    int GetLevel() const;
    // Stays at the largest int once there.
    int NextLevel();
    // Never below the first level.
    int PrevLevel();
    std::string GetPseudo() const { return GetString(PSEUDO, "Player"); }
    void SetPseudo(const std::string& pseudo) { SetString(PSEUDO, pseudo); }
    int GetNumCharacter() const { return GetInt(NUMCHARACTER, -1); }
    void SetNumCharacter(int num) { SetInt(NUMCHARACTER, num); }
    void UnlockNumCharacter(int num) { SetInt(std::string(NUMCHARACTER) + std::to_string(num), 1); }
    // Character 0 is always unlocked (and recorded as such).
    bool IsUnlockNumCharacter(int num);

private:
    mutable std::optional<int> _reportedBadLevel;
};

}  // namespace isle
