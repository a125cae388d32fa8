#include "services/SettingManager.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "services/QVDataManager.h"
#include "services/QVManager.h"

namespace isle {

void SettingManager::VisitFields(FieldVisitor& v) {
    v("panel", panel);
    v("bSound", bSound);
    v("bVibration", bVibration);
    v("bClose", bClose);
}

namespace {
void Toggle(const char* key) {
    QVManager* qv = QVManager::instance.get();
    if (QVDataManager* data = qv ? qv->dataManager.get() : nullptr) data->SetBool(key, !data->GetBool(key, true));
}
}  // namespace

void SettingManager::Start() {
    if (bSound) bSound->onClick.Add(this, [] { Toggle(QVDataManager::SOUND); });
    if (bVibration) bVibration->onClick.Add(this, [] { Toggle(QVDataManager::VIBRATION); });
    if (bClose) bClose->onClick.Add(this, [this] { Hide(); });
}

void SettingManager::Show() {
    if (panel) panel->SetActive(true);
}
void SettingManager::Hide() {
    if (panel) panel->SetActive(false);
}
bool SettingManager::IsShown() const { return panel && panel->activeSelf(); }

}  // namespace isle
