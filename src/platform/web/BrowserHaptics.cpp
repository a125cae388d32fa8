#include "platform/web/BrowserHaptics.h"

#include <emscripten/emscripten.h>

// A short pulse reads as a soft tap; longer ones feel like a buzz. Until
// the person has touched or clicked the page the browser refuses to vibrate
// and writes a console line for every call, which in a round full of breaks
// costs a slow frame each time: the call waits for that first touch.
// Browsers that do not report it are asked as before.
// A round's breaks can ask for a tap every other frame; each call is a
// trip to the browser that costs a slow frame on a phone, and taps closer
// than about a tenth of a second run together into one buzz anyway. So a
// tap asked for within a tenth of a second of the last one the browser got is
// dropped (kGapMs, below): up to ten a second, each still felt on its own.
EM_JS(void, isle_vibrate, (int ms, double gapMs), {
    if (typeof navigator === 'undefined' || !navigator.vibrate) return;
    const activation = navigator.userActivation;
    if (activation && !activation.hasBeenActive) return;
    const now = performance.now();
    if (Module.isleLastVibrate !== undefined && now - Module.isleLastVibrate < gapMs) return;
    Module.isleLastVibrate = now;
    try { navigator.vibrate(ms); } catch (e) {}
});

namespace isle::web {

namespace {
constexpr double kGapMs = 100;
}  // namespace

void BrowserHaptics::SoftImpact() { isle_vibrate(12, kGapMs); }

}  // namespace isle::web
