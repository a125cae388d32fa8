/*
 * Raises the saved win count and sends Next to the Home state.
 */
#include "ui/MenuWin.h"

#include "flow/DataManager.h"
#include "flow/Game.h"
#include "platform/ui/Button.h"
#include "ui/TopsCounter.h"

namespace isle {

void MenuWin::VisitFields(FieldVisitor& v) { v("bNext", bNext); }

void MenuWin::Start() {
    if (bNext) bNext->onClick.Add(this, [this] { game()->SetState(States::Home); });
}

void MenuWin::OnEnable() {
    // Every enabling counts, so showing this menu twice for one win would add two.
    if (DataManager* data = dataManager()) data->IncrementInt(TOPS_KEY);
}

}  // namespace isle
