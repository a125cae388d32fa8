// The template loader over any text, in a world that knows every component
// type and generator the game registers (so maps' block layers are expanded)
// and whose asset root is the shipped content (so instances of real blocks
// and props resolve). No crash, and a template is refused with an error.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "flow/BlockLayers.h"
#include "flow/StartupScene.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/content/Resources.h"
#include "platform/content/TemplateLoader.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace {

isle::World& ContentWorld() {
    static isle::World* world = [] {
        auto* w = new isle::World();
        w->SetAssetRoot(std::string(ISLEFALL_SOURCE_DIR) + "/assets");
        isle::RegisterGameComponents(w->components());
        isle::RegisterBlockLayers(w->resources());
        return w;
    }();
    return *world;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    isle::ScopedLogCapture quiet;
    isle::World& world = ContentWorld();
    // Templates the input instances stay cached, as in the game; the input's
    // own tree is destroyed after each run.
    const std::string text(reinterpret_cast<const char*>(data), size);
    isle::TemplateLoader loader(world, world.resources(), "fuzz.json");
    isle::GameObject* root = loader.Load(text);
    if (!root) {
        if (loader.errors().empty()) {
            std::fprintf(stderr, "template: refused without an error\n");
            std::abort();
        }
        return 0;
    }
    world.Destroy(root);
    world.FlushDestroyed();
    return 0;
}
