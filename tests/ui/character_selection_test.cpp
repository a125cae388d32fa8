#include <gtest/gtest.h>

#include "../flow/GameFixture.h"
#include "characters/Character.h"
#include "characters/Player.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"
#include "ui/CharacterSelection.h"
#include "ui/TopsCounter.h"

namespace isle::test {

// The home screen over the shipped characters, with the saved progress given.
struct Home : GameFixture {
    Home(int level, int tops) : GameFixture(level, "assets") {
        world.prefs().SetInt(std::string(TOPS_KEY) + "1", tops);
        Frames(2);
    }
    std::vector<CharacterSelection*> entries() {
        return game().menuHome->gameObject().GetComponentsInChildren<CharacterSelection>();
    }
    CharacterSelection& entry(size_t i) { return *entries().at(i); }
    Player& player() { return *QVBehaviour::PLAYER; }
    Character& figure() { return *player()._Character(); }
    bool Locked(CharacterSelection& e) {
        bool locked = e.locker->activeSelf();
        // The look is all of a piece: lock, texts and the portrait's tint agree.
        EXPECT_EQ(e.tUnlock->gameObject().activeSelf(), locked);
        EXPECT_EQ(e.tTitle->gameObject().activeSelf(), !locked);
        EXPECT_FLOAT_EQ(e.imgChara->colour.a, locked ? 0.5f : 1.0f);
        return locked;
    }
    // Shows the entry again, as every return to the home menu does.
    void Reshow(CharacterSelection& e) {
        e.gameObject().SetActive(false);
        e.gameObject().SetActive(true);
    }
};

TEST(CharacterSelection, AnEntryUnlocksWhenBothTheLevelAndTheTopsAreReachedAndSaysWhatIsMissing) {
    struct Case {
        int level, tops, byGames, byTops;
        bool locked;
        const char* reason;
    };
    const Case cases[] = {
        {2, 0, 3, 0, true, "Play 3 games"},
        {3, 0, 3, 0, false, ""},
        {3, 1, 3, 2, true, "2th TOP 1"},
        {1, 1, 0, 1, false, ""},
        {1, 9, 3, 2, true, "Play 3 games"},  // short of games: that is what it says, whatever the tops
        {2, 0, 3, 1, true, "Play 3 games"},  // short of both
        {1, 0, 0, 0, false, ""},
        {1, 0, -4, -1, false, ""},
    };
    for (const Case& c : cases) {
        Home f(c.level, c.tops);
        CharacterSelection& e = f.entry(1);
        e.unlockByGames = c.byGames;
        e.unlockByTops = c.byTops;
        f.Reshow(e);
        std::string label = "level " + std::to_string(c.level) + ", tops " + std::to_string(c.tops) + ", needs " +
                            std::to_string(c.byGames) + "/" + std::to_string(c.byTops);
        EXPECT_EQ(f.Locked(e), c.locked) << label;
        if (c.locked) {
            EXPECT_EQ(e.tUnlock->text, c.reason) << label;
        }

        // Pressing a locked entry changes nothing; an unlocked one swaps the figure.
        Character* before = &f.figure();
        f.Press(e.bSelect.get());
        EXPECT_EQ(&f.figure() == before, c.locked) << label;
        EXPECT_EQ(f.player().CurrentCharacterTemplate.get() == e.character.get(), !c.locked) << label;
    }
}

TEST(CharacterSelection, PressingAnEntrySwapsInAFreshFigureAndMarksOnlyThatEntry) {
    Home f(9, 9);  // everything unlocked
    ASSERT_EQ(f.entries().size(), 4u) << "one entry per shipped character";
    // The figure on show is always named by its entry, even before any press.
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(f.entry(i).selector->activeSelf(), i == 0) << i;
    Ref<Character> old = &f.figure();
    EXPECT_EQ(old->gameObject().name(), f.entry(0).character->gameObject().name()) << "the first character by default";

    CharacterSelection& chosen = f.entry(2);
    f.Press(chosen.bSelect.get());
    Character& figure = f.figure();
    EXPECT_FALSE(old) << "the previous figure is gone";
    EXPECT_EQ(figure.gameObject().name(), chosen.character->gameObject().name());
    EXPECT_EQ(figure.transform().parent(), &f.player().transform());
    EXPECT_LT(glm::distance(figure.transform().position(), Player::SPAWN_POSITION), 0.1f) << "at the home spot";
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(f.entry(i).selector->activeSelf(), i == 2) << i;

    // The same entry again still gives a fresh clone.
    Ref<Character> current = &figure;
    f.Press(chosen.bSelect.get());
    EXPECT_FALSE(current);
    EXPECT_EQ(f.figure().gameObject().name(), chosen.character->gameObject().name());

    // The choice holds through a round: home re-creates the chosen figure.
    f.PressPlay();
    f.Press(f.game().menuGame->bBack.get());
    EXPECT_EQ(f.figure().gameObject().name(), chosen.character->gameObject().name());
    EXPECT_EQ(f.figure().pseudo, "Player");
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(f.entry(i).selector->activeSelf(), i == 2) << "back home, " << i;
}

TEST(CharacterSelection, AWinUnlocksTheEntryWaitingForItsFirstTopOnTheNextHomeScreen) {
    Home f(3, 0);
    // The shipped second figure needs three games and one top.
    CharacterSelection& second = f.entry(1);
    ASSERT_EQ(second.unlockByGames, 3);
    ASSERT_EQ(second.unlockByTops, 1);
    EXPECT_TRUE(f.Locked(second));
    EXPECT_EQ(second.tUnlock->text, "1th TOP 1");
    EXPECT_FALSE(f.Locked(f.entry(0))) << "the first figure is everyone's";

    f.PressPlay();
    f.game().Win();
    f.Frames(1);
    f.Press(f.game().menuWin->bNext.get());
    EXPECT_FALSE(f.Locked(second));
    f.Press(second.bSelect.get());
    EXPECT_EQ(f.figure().gameObject().name(), second.character->gameObject().name());
}

}  // namespace isle::test
