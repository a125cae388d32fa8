/*
 * Drives the settings panel: a click on a switch flips its saved value, then Refresh redraws both
 * switches from the store. The switches keep no state of their own here; Data reaches the store
 * through QVManager's instance.
 */
#include "services/SettingManager.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"
#include "services/QVDataManager.h"
#include "services/QVManager.h"

namespace isle {

void SettingManager::VisitFields(FieldVisitor& v) {
    v("panel", panel);
    v("bSound", bSound);
    v("bVibration", bVibration);
    v("bClose", bClose);
    v("pictureOn", pictureOn);
    v("pictureOff", pictureOff);
}

namespace {
QVDataManager* Data() {
    QVManager* qv = QVManager::instance.get();
    return qv ? qv->dataManager.get() : nullptr;
}
void Toggle(const char* key) {
    // A switch that was never saved reads as true, so its first toggle stores false. Without a
    // store the click changes nothing.
    if (QVDataManager* data = Data()) data->SetBool(key, !data->GetBool(key, true));
}
bool IsOn(const char* key) {
    QVDataManager* data = Data();
    // Without a store both switches show as on, matching the default for an unsaved value.
    return data ? data->GetBool(key, true) : true;
}
}  // namespace

void SettingManager::Start() {
    if (bSound) bSound->onClick.Add(this, [this] {
        Toggle(QVDataManager::SOUND);
        Refresh();
    });
    if (bVibration) bVibration->onClick.Add(this, [this] {
        Toggle(QVDataManager::VIBRATION);
        Refresh();
    });
    if (bClose) bClose->onClick.Add(this, [this] { Hide(); });
}

void SettingManager::Show() {
    if (panel) panel->SetActive(true);
    // Values may have changed while the panel was hidden, so read them again.
    Refresh();
}

void SettingManager::Refresh() {
    ShowSwitch(bSound.get(), "Sound", IsOn(QVDataManager::SOUND));
    ShowSwitch(bVibration.get(), "Vibration", IsOn(QVDataManager::VIBRATION));
}

void SettingManager::ShowSwitch(Button* button, const std::string& name, bool on) {
    if (!button) return;
    if (UiText* caption = button->GetComponentInChildren<UiText>(true)) caption->SetText(name + (on ? ": On" : ": Off"));
    // If the picture for this state is not set, the face keeps its present one.
    if (UiImage* face = button->GetComponent<UiImage>(); face && (on ? pictureOn : pictureOff))
        face->picture = on ? pictureOn : pictureOff;
}
void SettingManager::Hide() {
    if (panel) panel->SetActive(false);
}
bool SettingManager::IsShown() const { return panel && panel->activeSelf(); }

}  // namespace isle
