#pragma once
// The services layer's own saved settings (player switches, language,
// counters), in the same store and key scheme as the game's progress.

#include "foundation/ADataManager.h"

namespace isle {

class QVDataManager : public ADataManager {
    ISLE_COMPONENT(QVDataManager)
    static constexpr const char* LANGUAGE = "LANGUAGE";
    static constexpr const char* GAMES_STARTED = "QV_GAMES_STARTED";
    static constexpr const char* LEVELS_PLAYED = "QV_LEVELS_PLAYED";
    // The player's switches in the settings panel (both on until changed).
    static constexpr const char* SOUND = "QV_SOUND";
    static constexpr const char* VIBRATION = "QV_VIBRATION";

    QVDataManager() : ADataManager({}, 1) {}

    // The saved language code, "EN" until the localisation sets one.
    std::string GetLanguage() const { return GetString(LANGUAGE, "EN"); }
    void SetLanguage(const std::string& code) { SetString(LANGUAGE, code); }
};

}  // namespace isle
