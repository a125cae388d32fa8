/*
 * Presses the menus' buttons on a timer: a change to Home, Win or Lose schedules a delayed press,
 * which is dropped if the game has left that state by then.
 */
#include "app/AutoPlay.h"

#include "flow/Game.h"
#include "platform/core/Log.h"
#include "platform/ui/Button.h"
#include "ui/MenuHome.h"
#include "ui/MenuLose.h"
#include "ui/MenuWin.h"

namespace isle {

void AutoPlay::Start() {
    Game* game = QVBehaviour::GAME.get();
    if (!game) {
        log::Error("AutoPlay: there is no game to play");
        return;
    }
    game->onStateChange().Add(this, [this](States s) { OnState(s); });
    OnState(game->state());  // the game may have entered Home before we started
}

void AutoPlay::OnState(States s) {
    if (s == States::Home) Invoke([this] { PressFor(States::Home); }, playDelay);
    if (s == States::Win) Invoke([this] { PressFor(States::Win); }, continueDelay);
    if (s == States::Lose) Invoke([this] { PressFor(States::Lose); }, continueDelay);
}

void AutoPlay::PressFor(States expected) {
    Game* game = QVBehaviour::GAME.get();
    // Scheduled presses are not cancelled on a state change, so a tap on Play after 0.4 s leaves
    // one pending, which ends here at 1 s.
    if (!game || game->state() != expected) return;  // someone pressed first
    Button* button = nullptr;
    if (expected == States::Home && game->menuHome) button = game->menuHome->bPlay.get();
    if (expected == States::Win && game->menuWin) button = game->menuWin->bNext.get();
    if (expected == States::Lose && game->menuLose) button = game->menuLose->bRetry.get();
    // A missing menu, a missing button and a refused click all end in this one warning, with no
    // retry.
    if (!button || !button->Click()) log::Warn("AutoPlay: the button for leaving this menu did not respond");
}

}  // namespace isle
