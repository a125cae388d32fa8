#pragma once
// The services layer's haptics: a soft tap, at most once per `delta` seconds
// of game time per key, under the layer's and the player's switches.

#include <map>
#include <string>
#include <string_view>

#include "platform/core/Component.h"

namespace isle {

class VibrationManager : public Component {
    ISLE_COMPONENT(VibrationManager)
    bool vibration = true;  // the layer's configuration switch

    void VisitFields(FieldVisitor& v) override { v("vibration", vibration); }
    void SoftImpact(float delta = 0.03f, std::string_view key = {});
    bool Enabled() const;

private:
    // By key, looked up by a view: a tap builds no string.
    std::map<std::string, double, std::less<>> _nextAllowed;
};

}  // namespace isle
