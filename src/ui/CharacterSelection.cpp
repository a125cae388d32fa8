/*
 * Decides from saved progress whether a character can be chosen, and swaps the player's figure on
 * a press. OnEnable and Action both read the progress afresh, so nothing about the lock is cached.
 * The player's CurrentCharacterTemplate carries the choice between showings: Action writes it, and
 * OnEnable compares against it to place the marker.
 */
#include "ui/CharacterSelection.h"

#include <string>

#include "characters/Character.h"
#include "characters/Player.h"
#include "flow/DataManager.h"
#include "flow/Game.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"
#include "ui/MenuHome.h"
#include "ui/TopsCounter.h"

namespace isle {

void CharacterSelection::VisitFields(FieldVisitor& v) {
    v("character", character);
    v("bSelect", bSelect);
    v("locker", locker);
    v("tTitle", tTitle);
    v("tUnlock", tUnlock);
    v("imgChara", imgChara);
    v("selector", selector);
    v("unlockByGames", unlockByGames);
    v("unlockByTops", unlockByTops);
}

int CharacterSelection::SavedLevel() const {
    DataManager* data = dataManager();
    // Without a data manager the entry is judged on the default level, and on zero wins below.
    return data ? data->GetLevel() : DataManager::DEFAULT_LEVEL;
}

int CharacterSelection::SavedTops() const {
    DataManager* data = dataManager();
    return data ? data->GetInt(TOPS_KEY, 0) : 0;
}

bool CharacterSelection::Unlocked() const {
    return SavedLevel() >= unlockByGames && SavedTops() >= unlockByTops;
}

void CharacterSelection::Start() {
    if (bSelect) bSelect->onClick.Add(this, [this] { Action(); });
}

void CharacterSelection::OnEnable() {
    // The entry of the figure in use is marked whenever the row is shown, so
    // the player sees which one plays before pressing any.
    if (selector) {
        Player* owner = player();
        // Compares templates, because the figure in play is a clone and would never equal this
        // entry's character.
        selector->SetActive(owner && character && owner->CurrentCharacterTemplate.get() == character.get());
    }
    // The games condition comes first: an entry short of both shows the games text.
    if (SavedLevel() < unlockByGames) {
        if (tUnlock) tUnlock->SetText("Play " + std::to_string(unlockByGames) + " games");
        IsLock();
    } else if (SavedTops() >= unlockByTops) {
        IsUnlock();
    } else {
        // With thresholds of 5 and 10, level 4 shows "Play 5 games" whatever the wins, while level
        // 5 with 9 wins shows "10th TOP 1".
        if (tUnlock) tUnlock->SetText(std::to_string(unlockByTops) + "th TOP 1");
        IsLock();
    }
}

// Sets the same four widgets as IsUnlock, to opposite values, so either look fully replaces the
// other when progress changes between showings.
void CharacterSelection::IsLock() {
    if (tTitle) tTitle->gameObject().SetActive(false);
    if (tUnlock) tUnlock->gameObject().SetActive(true);
    if (locker) locker->SetActive(true);
    if (imgChara) imgChara->colour = glm::vec4(1, 1, 1, 0.5f);
}

void CharacterSelection::IsUnlock() {
    if (tTitle) tTitle->gameObject().SetActive(true);
    if (tUnlock) tUnlock->gameObject().SetActive(false);
    if (locker) locker->SetActive(false);
    if (imgChara) imgChara->colour = glm::vec4(1);
}

void CharacterSelection::Action() {
    // IsLock leaves the button itself alone, so a press on a locked entry gets this far and must
    // be refused here.
    if (!Unlocked()) return;
    Player* owner = player();
    if (!owner) return;
    if (!character) {
        log::Error("CharacterSelection '" + gameObject().name() + "': no character template to offer");
        return;
    }
    // Even the figure already in use is replaced: a fresh clone every press.
    GameObject* clone = world().Instantiate(character->gameObject(), Player::SPAWN_POSITION, owner->rotationBase,
                                            &owner->gameObject());
    owner->SetCharacter(clone ? clone->GetComponent<Character>() : nullptr, true);
    owner->CurrentCharacterTemplate = character;

    MenuHome* home = GAME ? GAME->menuHome.get() : nullptr;
    // Clears the marker on every entry under the home menu, this one included, so its own marker
    // has to be switched on after the loop.
    if (home)
        for (CharacterSelection* entry : home->gameObject().GetComponentsInChildren<CharacterSelection>())
            if (entry->selector) entry->selector->SetActive(false);
    if (selector) selector->SetActive(true);
}

}  // namespace isle
