/*
 * Sends a soft tap to the device if both switches allow it and the key's waiting time is over,
 * counting the switch as on when there is no data manager.
 */
#include "services/VibrationManager.h"

#include "platform/core/World.h"
#include "services/QVDataManager.h"
#include "services/QVManager.h"

namespace isle {

bool VibrationManager::Enabled() const {
    if (!vibration) return false;
    QVManager* qv = QVManager::instance.get();
    QVDataManager* data = qv ? qv->dataManager.get() : nullptr;
    return !data || data->GetBool(QVDataManager::VIBRATION, true);
}

void VibrationManager::SoftImpact(float delta, std::string_view key) {
    if (!Enabled()) return;
    double now = time().time;
    auto it = _nextAllowed.find(key);
    if (it != _nextAllowed.end() && now < it->second) return;
    if (it == _nextAllowed.end()) it = _nextAllowed.emplace(std::string(key), 0.0).first;
    // The wait starts even where the world has no haptics, since that is tested afterwards.
    it->second = now + delta;
    if (Haptics* haptics = world().haptics()) haptics->SoftImpact();
}

}  // namespace isle
