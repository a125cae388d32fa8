#include "platform/web/BrowserHaptics.h"

#include <emscripten/emscripten.h>

// A short pulse reads as a soft tap; longer ones feel like a buzz.
EM_JS(void, isle_vibrate, (int ms), {
    if (typeof navigator !== 'undefined' && navigator.vibrate) {
        try { navigator.vibrate(ms); } catch (e) {}
    }
});

namespace isle::web {

void BrowserHaptics::SoftImpact() { isle_vibrate(12); }

}  // namespace isle::web
