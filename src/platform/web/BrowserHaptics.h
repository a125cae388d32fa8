#pragma once
// Haptic taps through the browser's vibration call, where the browser has
// one (most Android browsers; not iOS Safari, where taps are silently none).

#include "platform/core/AudioOutput.h"

namespace isle::web {

class BrowserHaptics final : public Haptics {
public:
    void SoftImpact() override;
};

}  // namespace isle::web
