#include "foundation/AResourcesManager.h"

#include "services/QVManager.h"

namespace isle {

void AResourcesManager::DebugLog(const std::string& message) const {
    // Only the resource-loading category on its own (1) turns these lines on.
    if (QVMANAGER && QVMANAGER->activeLogs == 1) log::Info("[Gearloft - Ressource Loader] " + message);
}

void AResourcesManager::Update() {
    if (!_needUnload) return;
    _needUnload = false;
    world().resources().UnloadUnused();
}

}  // namespace isle
