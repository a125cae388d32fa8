/*
 * Applies the parsed options to a world, then builds the startup scene and adds an extra object
 * for each of autoplay, staging and tracing that was asked for. SetUpWorld installs the preference
 * store before writing the chosen level, because that write goes through the store.
 */
#include "app/GameSetup.h"

#include <memory>
#include <string>

#include "app/AutoPlay.h"
#include "app/RoundTrace.h"
#include "app/Staging.h"
#include "flow/DataManager.h"
#include "flow/StartupScene.h"
#include "platform/core/World.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/view/ViewComponents.h"

namespace isle {

void SetUpWorld(World& world, const Options& options, const std::filesystem::path& dataDir) {
    // An explicit folder is used as given, without the Maps/ check that FindAssetDir's search
    // makes.
    world.SetAssetRoot(options.assetDir.empty() ? FindAssetDir() : options.assetDir);
    world.SetPreferenceStore(std::make_unique<PreferenceStore>(PreferenceStore::Open(dataDir)));
    if (options.seed) world.random().Seed(*options.seed);
    if (options.level) {
        // Same key scheme as the game's own progress (key + version).
        world.prefs().SetInt(std::string(DataManager::LEVEL) + "1", *options.level);
        world.prefs().Save();
    }
}

void BuildGame(World& world, const Options& options) {
    RegisterViewComponents(world.components());
    BuildStartupScene(world);
    if (options.autoplay) world.CreateObject("AutoPlay").AddComponent<AutoPlay>();
    if (options.stage) world.CreateObject("Staging").AddComponent<Staging>().moment = *options.stage;
    if (options.trace) world.CreateObject("RoundTrace").AddComponent<RoundTrace>();
}

}  // namespace isle
