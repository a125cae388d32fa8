#pragma once
// The services layer's settings panel: sound and vibration switches, saved
// through the layer's data manager, and a close button. Each switch says its
// state in its caption ("Sound: On") and shows it by its picture, refreshed
// whenever the panel is shown and after every press.

#include <memory>
#include <string>

#include "platform/content/AssetTypes.h"
#include "platform/core/Component.h"

namespace isle {

class Button;

class SettingManager : public Component {
    ISLE_COMPONENT(SettingManager)
    Ref<GameObject> panel;
    Ref<Button> bSound;
    Ref<Button> bVibration;
    Ref<Button> bClose;
    std::shared_ptr<const Image> pictureOn;   // a switch's face while on (none: unchanged)
    std::shared_ptr<const Image> pictureOff;  // and while off

    void VisitFields(FieldVisitor& v) override;
    void Start() override;

    // Shows the panel.
    void Show();
    void Hide();
    bool IsShown() const;
    // Brings the switches' captions and pictures in line with the saved settings.
    void Refresh();

private:
    void ShowSwitch(Button* button, const std::string& name, bool on);
};

}  // namespace isle
