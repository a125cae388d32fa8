#pragma once
// One entry of the home screen's row of playable characters. The entry is
// locked until the saved level reaches unlockByGames and the saved win count
// reaches unlockByTops; a locked entry says which condition is missing.
// Pressing an unlocked entry swaps the player's figure for a fresh clone of
// its character at once. The choice lasts while the program runs (it is not
// saved). Entries sit under the home menu, so their look is re-evaluated
// each time the home menu is shown; the entry of the figure in use is marked
// then too, also before the first press.

#include "foundation/QVBehaviour.h"

namespace isle {

class Button;
class Character;
class UiImage;
class UiText;

class CharacterSelection : public QVBehaviour {
    ISLE_COMPONENT(CharacterSelection)
    Ref<Character> character;  // the template this entry offers
    Ref<Button> bSelect;
    Ref<GameObject> locker;    // lock overlay, shown while locked
    Ref<UiText> tTitle;        // shown while unlocked
    Ref<UiText> tUnlock;       // the unlock condition, shown while locked
    Ref<UiImage> imgChara;     // the portrait
    Ref<GameObject> selector;  // selection marker
    int unlockByGames = 0;     // minimum saved level
    int unlockByTops = 0;      // minimum saved win count

    void VisitFields(FieldVisitor& v) override;
    // Wires the button (first frame the entry is shown).
    void Start() override;
    // Shows the locked or unlocked look for the saved progress now, and the
    // marker on the entry in use.
    void OnEnable() override;

    // The button's handler: swaps the player's figure if the entry is unlocked.
    void Action();
    void IsLock();
    void IsUnlock();
    // Whether the saved progress meets both thresholds.
    bool Unlocked() const;

private:
    int SavedLevel() const;
    int SavedTops() const;
};

}  // namespace isle
