/*
 * Runs the sound, haptics, round-report and settings services inside a game built from the assets
 * folder, and checks what comes out at the edges: recorded plays, counted taps, saved preferences,
 * analytics events and log lines. Every test builds its own fixture, which has already run one
 * frame when the test body starts. Calls made with no Frames between them fall at the same moment,
 * which the rate-limit tests rely on.
 */
#include <gtest/gtest.h>

#include "../flow/GameFixture.h"
#include "platform/core/Log.h"
#include "services/QVDataManager.h"
#include "services/QVManager.h"
#include "services/SettingManager.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"
#include "services/SoundManager.h"
#include "services/VibrationManager.h"

namespace isle::test {

// Counts only the taps that get past the manager's rate limit and on/off switch.
struct CountingHaptics : Haptics {
    int taps = 0;
    void SoftImpact() override { ++taps; }
};

struct ServicesFixture : GameFixture {
    CountingHaptics haptics;
    ServicesFixture() : GameFixture(0, "assets") {
        world.SetHaptics(&haptics);
        Frames(1);
    }
    QVManager& qv() { return *QVManager::instance; }
    SoundManager& sound() { return *qv().soundManager; }
    // The list keeps growing through a test, so the expected sizes are running totals.
    const std::deque<SilentAudio::Play>& plays() { return world.silentAudio().plays; }
};

TEST(Sound, EachNamePlaysAtMostOncePerRateWindow) {
    ServicesFixture f;
    // Counts effects still waiting to be synthesised too, so it is full after a single frame; one
    // that is not ready is made when it is played.
    EXPECT_EQ(f.sound().ClipCount(), 22u);
    f.sound().PlayEffect("Pop1", 0.5f, 1.1f);
    f.sound().PlayEffect("Pop1", 0.5f, 1.1f);
    f.sound().PlayEffect("Axe1", 1.0f, 0.9f);
    // The repeated Pop1 is dropped, while Axe1 has its own window: two plays from three calls.
    ASSERT_EQ(f.plays().size(), 2u);
    EXPECT_EQ(f.plays()[0].clip, "Pop1");
    EXPECT_FLOAT_EQ(f.plays()[0].volume, 0.5f);
    EXPECT_FLOAT_EQ(f.plays()[0].pitch, 1.1f);
    // A key gives the name a window of its own.
    f.sound().PlayEffect("Pop1", 0.5f, 1.1f, "left");
    f.sound().PlayEffect("Pop1", 0.5f, 1.1f, "left");
    f.sound().PlayEffect("Pop1", 0.5f, 1.1f, "right");
    // The first "left" and the first "right" get through and the second "left" does not: 2 + 2 =
    // 4.
    EXPECT_EQ(f.plays().size(), 4u);
    f.Frames(2);  // 0.033 s later
    f.sound().PlayEffect("Pop1", 0.5f, 1.0f);
    f.sound().PlayEffect("Pop1", 0.5f, 1.0f, "left");
    EXPECT_EQ(f.plays().size(), 6u);
}

TEST(Sound, UnknownNamesAreLoggedAndSwitchesSilenceEverything) {
    ServicesFixture f;
    {
        ScopedLogCapture capture;
        f.sound().PlayEffect("Kazoo", 1, 1);
        EXPECT_TRUE(capture.Contains("[SOUNDMANAGER] EFFECT NOT FOUND Kazoo"));
    }
    // The saved setting and the soundEffect field each silence effects on their own. The setting
    // goes back on before the field is cleared, so each is tested alone.
    f.qv().dataManager->SetBool(QVDataManager::SOUND, false);
    f.sound().PlayEffect("Pop1", 1, 1);
    f.qv().dataManager->SetBool(QVDataManager::SOUND, true);
    f.sound().soundEffect = false;
    f.sound().PlayEffect("Pop1", 1, 1);
    EXPECT_TRUE(f.plays().empty());
}

TEST(Haptics, SoftTapsAreRateLimitedAndSwitchable) {
    ServicesFixture f;
    VibrationManager& v = *f.qv().vibrationManager;
    v.SoftImpact();
    v.SoftImpact();
    EXPECT_EQ(f.haptics.taps, 1);
    // A key gives its taps a window of their own.
    v.SoftImpact(0.03f, "left");
    v.SoftImpact(0.03f, "left");
    EXPECT_EQ(f.haptics.taps, 2);
    f.Frames(2);
    v.SoftImpact();
    EXPECT_EQ(f.haptics.taps, 3);
    // Lets the window run out first, so the missing tap below comes from the switch and not from
    // the rate limit.
    f.Frames(2);
    f.qv().dataManager->SetBool(QVDataManager::VIBRATION, false);
    v.SoftImpact();
    EXPECT_EQ(f.haptics.taps, 3);
}

TEST(RoundReports, StartsAndEndsPairUpAndCountersAreSaved) {
    ServicesFixture f;
    QVManager& qv = f.qv();
    qv.OnGameFinished(true, 0);
    EXPECT_EQ(f.EventCount("game_end"), 0u) << "no end without a start";
    qv.OnGameStarted(3);
    // A second start during a running round is ignored, so the counter stays at 1.
    qv.OnGameStarted(3);
    EXPECT_TRUE(qv.HasGameStarted());
    EXPECT_EQ(qv.dataManager->GetInt(QVDataManager::GAMES_STARTED, 0), 1);
    qv.OnGameFinished(false, 0);
    EXPECT_FALSE(qv.HasGameStarted());
    EXPECT_EQ(qv.dataManager->GetInt(QVDataManager::LEVELS_PLAYED, 0), 1);
    // One start and one end; the ignored finish and the repeated start add nothing.
    EXPECT_EQ(f.EventCount(R"("event":"analytics")"), 2u);
    EXPECT_EQ(qv.dataManager->GetLanguage(), "EN");
}

TEST(Settings, TheHomeMenuOpensThePanelAndItsSwitchesAreSaved) {
    ServicesFixture f;
    f.Frames(1);
    SettingManager& settings = *f.qv().settingManager;
    f.Press(f.game().menuHome->bSetting.get());
    ASSERT_TRUE(settings.IsShown());
    auto caption = [](Button* b) { return b->GetComponentInChildren<UiText>(true)->text; };
    auto face = [](Button* b) { return b->GetComponent<UiImage>()->picture; };
    EXPECT_EQ(caption(settings.bSound.get()), "Sound: On");
    f.Press(settings.bSound.get());
    EXPECT_FALSE(f.qv().dataManager->GetBool(QVDataManager::SOUND, true));
    // The fallback of -1 tells a stored 0 from a key that was never written.
    EXPECT_EQ(f.world.prefs().GetInt("QV_SOUND1", -1), 0);
    // Each switch shows its own state, in words and by its face.
    EXPECT_EQ(caption(settings.bSound.get()), "Sound: Off");
    EXPECT_EQ(caption(settings.bVibration.get()), "Vibration: On");
    EXPECT_NE(face(settings.bSound.get()), face(settings.bVibration.get()));
    f.Press(settings.bClose.get());
    EXPECT_FALSE(settings.IsShown());

    // A setting saved off reads off when the panel opens again.
    f.qv().dataManager->SetBool(QVDataManager::VIBRATION, false);
    // The setting changed while the panel was closed, so opening has to refresh the captions and
    // faces.
    f.Press(f.game().menuHome->bSetting.get());
    EXPECT_EQ(caption(settings.bVibration.get()), "Vibration: Off");
    EXPECT_EQ(face(settings.bSound.get()), face(settings.bVibration.get()));
}

// `--log loader` enables the category before the game is built; the sound
// loader's folder load at start-up is then the first line with the prefix.
TEST(Services, TheLoaderCategoryTurnsOnTheResourceLoadersOwnLines) {
    for (bool on : {false, true}) {
        // Must come before the fixture, whose construction triggers the folder load. The capture
        // also has to exist by then.
        log::EnableCategory(QVManager::kLoaderLogCategory, on);
        ScopedLogCapture capture;
        ServicesFixture f;
        // The category outlives the fixture, so it is switched off here for later tests;
        // activeLogs still holds the state from start-up.
        log::EnableCategory(QVManager::kLoaderLogCategory, false);
        EXPECT_EQ(f.qv().activeLogs, on ? 1 : 0);
        EXPECT_EQ(capture.Contains("[Gearloft - Ressource Loader] [Sounds/Effects] : 22 effects to synthesise"), on)
            << (on ? "with" : "without") << " the category";
    }
}

}  // namespace isle::test
