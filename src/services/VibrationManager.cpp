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

void VibrationManager::SoftImpact(float delta, const std::string& key) {
    if (!Enabled()) return;
    std::string rateKey = "SoftImpact-" + key;
    double now = time().time;
    if (auto it = _nextAllowed.find(rateKey); it != _nextAllowed.end() && now < it->second) return;
    _nextAllowed[rateKey] = now + delta;
    if (Haptics* haptics = world().haptics()) haptics->SoftImpact();
}

}  // namespace isle
