#pragma once
// A whole game in a world: the start-up scene over a small set of test maps,
// stepped at 60 frames a second, with its event log recorded.

#include <string>

#include "flow/DataManager.h"
#include "flow/Game.h"
#include "flow/Map.h"
#include "flow/ResourcesManager.h"
#include "flow/StartupScene.h"
#include "platform/core/World.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/ui/Button.h"
#include "ui/MenuGame.h"
#include "ui/MenuHome.h"
#include "ui/MenuLose.h"
#include "ui/MenuWin.h"

namespace isle::test {

struct GameFixture {
    World world;

    explicit GameFixture(int savedLevel = 0, const char* assets = "tests/fixtures/game") {
        world.SetAssetRoot(assets);
        world.events().SetRecording(true);
        if (savedLevel > 0) world.prefs().SetInt("LEVEL1", savedLevel);
        BuildStartupScene(world);
    }

    void Frames(int n = 1) {
        for (int i = 0; i < n; ++i) world.Frame(1.0f / 60.0f);
    }
    Game& game() { return *QVBehaviour::GAME; }
    DataManager& data() { return *QVBehaviour::DATAMANAGER; }
    ResourcesManager& resources() { return *QVBehaviour::RESOURCESMANAGER; }
    // Presses a menu button the way a tap would, then lets a frame pass.
    void Press(Button* b) {
        ASSERT_NE(b, nullptr);
        ASSERT_TRUE(b->Click());
        Frames();
    }
    void PressPlay() { Press(game().menuHome->bPlay.get()); }
    std::string CurrentMapName() { return game().map() ? game().map()->gameObject().name() : ""; }
    size_t EventCount(const std::string& fragment) {
        size_t n = 0;
        for (auto& line : world.events().Recorded()) n += line.find(fragment) != std::string::npos;
        return n;
    }
};

}  // namespace isle::test
