/*
 * Sends Retry to the Home state, so a new round starts from the home menu.
 */
#include "ui/MenuLose.h"

#include "flow/Game.h"
#include "platform/ui/Button.h"

namespace isle {

void MenuLose::VisitFields(FieldVisitor& v) { v("bRetry", bRetry); }

void MenuLose::Start() {
    if (bRetry) bRetry->onClick.Add(this, [this] { game()->SetState(States::Home); });
}

}  // namespace isle
