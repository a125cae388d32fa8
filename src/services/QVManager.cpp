/*
 * Counts rounds in the saved settings and emits an "analytics" event at each accepted start and
 * end. _hasGameStarted pairs the two calls, so a repeated start or a stray end neither counts nor
 * emits.
 */
#include "services/QVManager.h"

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "services/QVDataManager.h"
#include "services/SettingManager.h"
#include "services/SoundManager.h"
#include "services/VibrationManager.h"

namespace isle {

void QVManager::VisitFields(FieldVisitor& v) {
    v("activeLogs", activeLogs);
    v("dataManager", dataManager);
    v("soundManager", soundManager);
    v("vibrationManager", vibrationManager);
    v("settingManager", settingManager);
}

void QVManager::Awake() {
    // An instance that is already registered keeps its place.
    if (!instance) instance = this;
    if (log::IsCategoryEnabled(kLoaderLogCategory)) activeLogs = 1;
}

void QVManager::OnGameStarted(int level) {
    if (_hasGameStarted) return;
    _hasGameStarted = true;
    // Stays 0 when there is no data manager; the event is still sent.
    int started = 0;
    if (QVDataManager* data = dataManager.get()) {
        started = data->IncrementInt(QVDataManager::GAMES_STARTED);
    }
    world().Emit("analytics", {{"name", "game_start"}, {"level", level}, {"games_started", started}});
}

void QVManager::OnGameFinished(bool levelComplete, float score) {
    if (!_hasGameStarted) return;
    // Cleared here so that the next OnGameStarted is accepted.
    _hasGameStarted = false;
    int played = 0;
    if (QVDataManager* data = dataManager.get()) {
        played = data->IncrementInt(QVDataManager::LEVELS_PLAYED);
    }
    world().Emit("analytics",
                 {{"name", "game_end"}, {"level_complete", levelComplete}, {"score", score}, {"levels_played", played}});
}

}  // namespace isle
