#pragma once
// The services layer's settings panel: sound and vibration switches, saved
// through the layer's data manager, and a close button.

#include "platform/core/Component.h"

namespace isle {

class Button;

class SettingManager : public Component {
    ISLE_COMPONENT(SettingManager)
    Ref<GameObject> panel;
    Ref<Button> bSound;
    Ref<Button> bVibration;
    Ref<Button> bClose;

    void VisitFields(FieldVisitor& v) override;
    void Start() override;

    // Shows the panel.
    void Show();
    void Hide();
    bool IsShown() const;
};

}  // namespace isle
