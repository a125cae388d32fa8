/*
 * Fills the shared registry of main objects and handles the keyboard session and destruction at
 * quit. The quit flag belongs to each component, so OnApplicationQuit must reach it before
 * OnDestroy for OnDestroyNotQuitting to be skipped. A keyboard session is polled by a routine,
 * which passes the confirmed text to the stored callback.
 */
#include "foundation/QVBehaviour.h"

#include "flow/DataManager.h"
#include "flow/Game.h"
#include "flow/ResourcesManager.h"
#include "platform/core/World.h"
#include "platform/ui/TextKeyboard.h"
#include "services/QVManager.h"

namespace isle {

void QVBehaviour::SetGame(Game* g) { GAME = g; }
void QVBehaviour::SetDataManager(DataManager* d) { DATAMANAGER = d; }
void QVBehaviour::SetResourcesManager(ResourcesManager* r) { RESOURCESMANAGER = r; }

// QVMANAGER is not tested, so qvManager() can still be null when this returns true.
bool QVBehaviour::IsInit() const { return GAME && DATAMANAGER && RESOURCESMANAGER && PLAYER && CAM; }

void QVBehaviour::Awake() {
    // Tried again at each Awake while the entry is absent, so components created before the
    // services instance do no harm to later ones.
    if (!QVMANAGER) QVMANAGER = QVManager::instance;
}

void QVBehaviour::OnApplicationQuit() { isQuitting = true; }

void QVBehaviour::OnDestroy() {
    if (isQuitting) return;
    OnDestroyNotQuitting();
}

void QVBehaviour::InvokeCallback(float delay, std::function<void()> callback, bool unscaleTIme) {
    Invoke(std::move(callback), delay, unscaleTIme);
}

// A screen 624 pixels wide gives 0.5.
float QVBehaviour::ScreenScaleW() const { return float(world().screen().width) / 1248.0f; }
float QVBehaviour::ScreenScaleH() const { return float(world().screen().height) / 2688.0f; }

void QVBehaviour::OpenKeyboard(std::function<void(std::string)> callback, std::string text, int type,
                               bool autocorrection, bool multiline, bool secure, bool alert,
                               std::string textPlaceholder, int characterLimit) {
    _keyboardAction = std::move(callback);
    TextKeyboard* keyboard = world().keyboard();
    _keyboard = keyboard ? keyboard->Open({std::move(text), type, autocorrection, multiline, secure, alert,
                                           std::move(textPlaceholder), characterLimit})
                         : nullptr;
    if (!_keyboard) return;
    // WaitKeyboardDone: poll once a frame until the session ends.
    StartRoutine([this] {
        if (!_keyboard) return Wait::Done();
        if (_keyboard->active()) return Wait::NextFrame();
        // A session that ends with any other status drops its text without a call.
        if (_keyboard->status() == KeyboardSession::Status::Done && _keyboardAction) _keyboardAction(_keyboard->text());
        return Wait::Done();
    });
}

void QVBehaviour::ClearRegistryForTests() {
    GAME.reset();
    DATAMANAGER.reset();
    RESOURCESMANAGER.reset();
    QVMANAGER.reset();
    PLAYER.reset();
    CAM.reset();
}

}  // namespace isle
