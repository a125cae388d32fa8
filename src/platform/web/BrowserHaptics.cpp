#include "platform/web/BrowserHaptics.h"

#include <emscripten/emscripten.h>

// A short pulse reads as a soft tap; longer ones feel like a buzz. Until
// the person has touched or clicked the page the browser refuses to vibrate
// and writes a console line for every call, which in a round full of breaks
// costs a slow frame each time: the call waits for that first touch.
// Browsers that do not report it are asked as before.
EM_JS(void, isle_vibrate, (int ms), {
    if (typeof navigator === 'undefined' || !navigator.vibrate) return;
    const activation = navigator.userActivation;
    if (activation && !activation.hasBeenActive) return;
    try { navigator.vibrate(ms); } catch (e) {}
});

namespace isle::web {

void BrowserHaptics::SoftImpact() { isle_vibrate(12); }

}  // namespace isle::web
