#include "foundation/QvFloatExtensions.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "platform/core/Log.h"

namespace isle {

std::string QvFloatExtensions::ToStringTime(float seconds) {
    if (!std::isfinite(seconds)) {
        log::Warn("QvFloatExtensions::ToStringTime: the time is not a finite number; shown as 00:00");
        return "00:00";
    }
    // Any float this large is far past a round's length; the clamp only keeps
    // the conversion to an integer defined.
    double whole = std::trunc(std::fmin(std::fabs(double(seconds)), 9.0e18));
    auto total = int64_t(whole);
    char text[48];
    std::snprintf(text, sizeof text, "%s%02lld:%02lld", seconds < 0 && total > 0 ? "-" : "",
                  static_cast<long long>(total / 60), static_cast<long long>(total % 60));
    return text;
}

}  // namespace isle
