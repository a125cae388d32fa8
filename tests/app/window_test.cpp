// The real game on screen: the start-up scene over assets/, run to Home and
// then into a round by pressing Play, rendered off-screen and judged by pixel
// statistics (sky, island, the player's figure, the menus and the HUD). Needs
// a display (CI runs it under Xvfb); skips itself without one. The frames are
// written to the test's temporary folder for a look by eye.

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <algorithm>
#include <memory>
#include <string>

#include "characters/Cam.h"
#include "characters/Character.h"
#include "combat/MenuAnvil.h"
#include "gathering/Inventory.h"
#include "ui/MenuGame.h"
#include "characters/Player.h"
#include "flow/DataManager.h"
#include "characters/SeeThroughOccluders.h"
#include "flow/Game.h"
#include "bots/Bot.h"
#include "flow/Map.h"
#include "gathering/Tree.h"
#include "flow/StartupScene.h"
#include "platform/bodies/PhysicsScene.h"
#include "platform/camera/Camera.h"
#include "platform/content/Image.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedTouches.h"
#include "platform/core/World.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"
#include "platform/view/ViewComponents.h"
#include "platform/view/ViewRegistry.h"
#include "platform/view/bridge/SceneView.h"
#include "platform/window/Window.h"
#include "services/QVManager.h"
#include "services/SettingManager.h"
#include "ui/FallView.h"
#include "ui/MenuHome.h"
#include "wildlife/Bee.h"
#include "wildlife/Hive.h"

namespace isle::test {
namespace {

constexpr glm::ivec2 kSize{540, 1170};
// Where the round's camera puts the player's feet: this far down the picture.
constexpr float kFigureFeet = 0.69f;

// Mesa unloads its driver when GLFW closes, and leaves a few KB it allocated
// there; LeakSanitizer then cannot name the library, so tests/lsan.supp
// cannot match it. Keeping the driver loaded keeps the names on the stacks.
[[maybe_unused]] const bool kMesaStaysLoaded = [] {
    for (const char* lib : {"libGLX_mesa.so.0", "libEGL_mesa.so.0", "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"})
        dlopen(lib, RTLD_NOW | RTLD_NODELETE);
    return true;
}();

struct Rgb {
    int r, g, b;
};

Rgb At(const Image& img, int x, int y) {
    const uint8_t* p = &img.rgba[size_t((y * img.width + x) * 4)];
    return {p[0], p[1], p[2]};
}

bool SkyOrSea(Rgb c) { return c.b > c.r + 40; }
bool Grass(Rgb c) { return c.g > c.r + 25 && c.g > c.b + 25; }
// Skin, hair, trousers and shoes: warm or dark, unlike the sky, the sea and the grass.
bool FigureLike(Rgb c) { return !Grass(c) && (c.r > c.b + 25 || std::max({c.r, c.g, c.b}) < 90); }
bool NearWhite(Rgb c) { return c.r > 200 && c.g > 200 && c.b > 200; }
// The hive's honey and the bees' yellow, lit or in shade: warm, and far from the grass.
bool Honey(Rgb c) { return c.r > 150 && c.r > c.g + 30 && c.g > c.b + 60; }

// The aim indicator's warm orange, over any ground.
bool AimPaint(Rgb c) { return c.r > 150 && c.r > c.g + 40 && c.g > c.b + 50; }

// The share of pixels in a box (fractions of the width and height, top-down) that pass `test`.
template <class Test>
float Share(const Image& img, float x0, float y0, float x1, float y1, Test test) {
    int hits = 0, all = 0;
    for (int y = int(y0 * float(img.height)); y < int(y1 * float(img.height)); ++y)
        for (int x = int(x0 * float(img.width)); x < int(x1 * float(img.width)); ++x, ++all) hits += test(At(img, x, y));
    return all ? float(hits) / float(all) : 0.0f;
}

// What is wrong with a Home frame, or "" when it looks right.
std::string HomeProblems(const Image& img) {
    std::string out;
    if (Share(img, 0, 0, 1, 0.12f, SkyOrSea) < 0.6f) out += "no sky at the top; ";
    if (Share(img, 0.35f, 0.38f, 0.65f, 0.68f, FigureLike) < 0.15f) out += "no figure in the middle; ";
    if (Share(img, 0.3f, 0.81f, 0.7f, 0.87f, Grass) < 0.5f) out += "no Play button; ";
    return out;
}

// What is wrong with a frame of a round, or "" when it looks right.
std::string RoundProblems(const Image& img) {
    std::string out;
    if (Share(img, 0, 0.3f, 1, 0.7f, Grass) < 0.4f) out += "no island in the middle band; ";
    if (Share(img, 0.44f, kFigureFeet - 0.09f, 0.56f, kFigureFeet, FigureLike) < 0.08f)
        out += "no figure in the lower middle; ";
    if (Share(img, 0, 0.78f, 1, 0.9f, NearWhite) < 0.02f) out += "no joysticks at the bottom; ";
    return out;
}

Image Uniform(Rgb c) {
    Image img;
    img.width = kSize.x;
    img.height = kSize.y;
    img.rgba.resize(size_t(img.width * img.height * 4));
    for (size_t i = 0; i < img.rgba.size(); i += 4) {
        img.rgba[i] = uint8_t(c.r);
        img.rgba[i + 1] = uint8_t(c.g);
        img.rgba[i + 2] = uint8_t(c.b);
        img.rgba[i + 3] = 255;
    }
    return img;
}

// The game built as the program builds it, drawn off-screen.
struct RenderedGame {
    std::unique_ptr<Window> window;
    std::unique_ptr<render::Renderer> renderer;
    std::unique_ptr<World> world;
    std::unique_ptr<SceneView> view;
    std::string error;

    // `level` picks the island (the saved level chooses the map).
    bool Open(int level = 1) {
        WindowOptions options;
        options.visible = false;
        WindowOpenResult opened = Window::Open(options);
        if (!opened.window) {
            error = opened.error;
            return false;
        }
        window = std::move(opened.window);
        renderer = render::Renderer::Create();
        if (!renderer || !renderer->UseOffscreenTarget(kSize)) {
            error = "no renderer";
            return false;
        }
        world = std::make_unique<World>();
        world->SetAssetRoot("assets");
        world->screen() = {kSize.x, kSize.y};
        world->prefs().SetInt(std::string(DataManager::LEVEL) + "1", level);
        view = std::make_unique<SceneView>(*world, *renderer);
        view->SetTargetSize(kSize);
        RegisterViewComponents(world->components());
        BuildStartupScene(*world);
        return true;
    }
    ~RenderedGame() {
        view.reset();
        if (world) world->Quit();
        world.reset();
        renderer.reset();
        window.reset();
    }

    // Game time at the fixed step; frames are built but not drawn.
    void Run(float seconds) {
        view->SetDrawing(false);
        for (int i = 0; i < int(seconds * 60.0f); ++i) world->Frame(1.0f / 60.0f);
    }
    Image Shot(const std::string& name) {
        view->SetDrawing(true);
        world->Frame(1.0f / 60.0f);
        Image img = renderer->ReadPixels();
        const std::string file = ::testing::TempDir() + "islefall_" + name + ".png";
        if (WritePng(img, file)) std::printf("frame written to %s\n", file.c_str());
        return img;
    }
    Game& game() { return *QVBehaviour::GAME; }
};

TEST(PixelJudges, RejectBlankAndBrokenFrames) {
    for (Rgb c : {Rgb{0, 0, 0}, Rgb{66, 140, 242}, Rgb{255, 0, 255}, Rgb{90, 200, 70}}) {
        EXPECT_NE(HomeProblems(Uniform(c)), "") << c.r << "," << c.g << "," << c.b;
        EXPECT_NE(RoundProblems(Uniform(c)), "") << c.r << "," << c.g << "," << c.b;
    }
}

TEST(GameOnScreen, HomeThenARound) {
    RenderedGame g;
    if (!g.Open()) GTEST_SKIP() << "no display: " << g.error;

    g.Run(1.0f);
    ASSERT_EQ(g.game().state(), States::Home);
    EXPECT_EQ(ViewRegistry::Of(*g.world).blockCount(), 9u) << "only the home podium: the round's map waits hidden";
    const Image home = g.Shot("home");
    EXPECT_EQ(HomeProblems(home), "");
    // The settings panel over it: its title high, clear of the figure's name.
    QVManager::instance->settingManager->Show();
    g.Run(0.5f);
    g.Shot("settings");
    QVManager::instance->settingManager->Hide();

    Button* play = g.game().menuHome ? g.game().menuHome->bPlay.get() : nullptr;
    ASSERT_NE(play, nullptr);
    ASSERT_TRUE(play->Click());
    g.Run(3.0f);
    ASSERT_EQ(g.game().state(), States::Playing);
    EXPECT_GT(ViewRegistry::Of(*g.world).blockCount(), 1000u);
    const Image round = g.Shot("round");
    EXPECT_EQ(RoundProblems(round), "");

    const render::FrameStats& stats = g.renderer->LastFrameStats();
    EXPECT_LE(stats.drawCalls, 40) << "meshes are drawn instanced, blocks in one call";
    EXPECT_GT(g.view->lastFrame().shadows.size(), 0u) << "the figure's blob shadow on the ground";
    EXPECT_GT(g.view->blocks().FaceCount(), 0u);
}

TEST(GameOnScreen, AHiveInItsTreeThenItsSwarm) {
    RenderedGame g;
    if (!g.Open()) GTEST_SKIP() << "no display: " << g.error;
    g.Run(1.0f);
    Button* play = g.game().menuHome ? g.game().menuHome->bPlay.get() : nullptr;
    ASSERT_NE(play, nullptr);
    ASSERT_TRUE(play->Click());
    g.Run(1.0f);
    ASSERT_EQ(g.game().state(), States::Playing);
    Tree* holder = nullptr;
    for (Tree* tree : g.game().map()->gameObject().GetComponentsInChildren<Tree>())
        if (tree->hive && !holder) holder = tree;
    ASSERT_NE(holder, nullptr);
    Hive* hive = holder->hive.get();
    // The player's figure on free ground south-east of the hive, held there
    // (bots shove, bees sting), so that the camera behind it frames the hive.
    Character* figure = QVBehaviour::PLAYER->_Character();
    ASSERT_NE(figure, nullptr);
    const glm::vec3 at = hive->transform().position();
    PhysicsScene& physics = PhysicsScene::Of(*g.world);
    glm::vec3 stand(0);
    for (float back = 3; back <= 7 && stand == glm::vec3(0); ++back) {
        const glm::vec3 spot{at.x + 1.5f, 0.05f, at.z - back};
        auto ground = physics.Raycast(spot + glm::vec3(0, 3, 0), {0, -1, 0}, 3.5f);
        if (ground && ground->point.y < 0.1f && !physics.CheckSphere(spot + glm::vec3(0, 0.9f, 0), 0.45f)) stand = spot;
    }
    ASSERT_NE(stand, glm::vec3(0)) << "free ground south of the hive";
    figure->transform().SetPosition(stand);
    figure->rb->SetKinematic(true);
    holder->hive = {};  // a bot chopping the tree meanwhile must not drop it yet
    g.Run(1.5f);
    ASSERT_FALSE(hive->fallen());

    // The bots step out of the picture while it is judged: one chopping the
    // tree stands right in front of the hive.
    std::vector<GameObject*> bots;
    for (auto& b : g.game().map()->Bots())
        if (b && b->_Character()) bots.push_back(&b->_Character()->gameObject());
    for (GameObject* b : bots) b->SetActive(false);
    const Image hanging = g.Shot("hive");
    hive->normalModel->SetActive(false);
    const Image without = g.Shot("hive_hidden");
    hive->normalModel->SetActive(true);
    for (GameObject* b : bots) b->SetActive(true);
    // From the round's camera the hive is a few dozen pixels of this frame.
    EXPECT_GT(Share(hanging, 0, 0, 1, 1, Honey) - Share(without, 0, 0, 1, 1, Honey), 0.0005f) << "the hive in view";

    holder->hive = hive;
    holder->Damage(1);
    for (int i = 0; i < 60 * 3 && !hive->burst(); ++i) g.Run(1.0f / 60.0f);
    ASSERT_TRUE(hive->burst());
    g.Run(0.1f);
    ASSERT_EQ(g.game().map()->gameObject().GetComponentsInChildren<Bee>().size(), size_t(hive->beesNb));
    const Image swarm = g.Shot("swarm");
    EXPECT_GT(Share(swarm, 0, 0, 1, 1, Honey), Share(without, 0, 0, 1, 1, Honey)) << "bees and pieces in view";
    std::printf("draw calls with the swarm in view: %d\n", g.renderer->LastFrameStats().drawCalls);
    EXPECT_LE(g.renderer->LastFrameStats().drawCalls, 40) << "bees and hive pieces add few draws";
}

// The round's screens as a player sees them on the snowy island: a fall in
// the feed, the anvil's menu with rows it can and cannot pay for, and the
// player's own fall, from the splash to the lose screen.
TEST(GameOnScreen, SnowIslandFeedAnvilAndLose) {
    RenderedGame g;
    if (!g.Open(3)) GTEST_SKIP() << "no display: " << g.error;
    g.Run(1.0f);
    Button* play = g.game().menuHome ? g.game().menuHome->bPlay.get() : nullptr;
    ASSERT_NE(play, nullptr);
    ASSERT_TRUE(play->Click());
    g.Run(2.0f);
    ASSERT_EQ(g.game().state(), States::Playing);
    ASSERT_EQ(g.game().map()->gameObject().name(), "Map2") << "the snowy peaks";

    // One opponent off the island, far from the others: its fall reaches the feed.
    Ref<Character> victim;
    for (auto& b : g.game().map()->Bots())
        if (b && b->_Character() && !victim) victim = b->_Character();
    ASSERT_TRUE(victim);
    victim->transform().SetPosition({60, 2, 60});
    // A fallen figure is destroyed soon after: the reference then reads as absent.
    for (int i = 0; i < 60 * 6 && victim && !victim->IsDead; ++i) g.Run(1.0f / 60.0f);
    ASSERT_TRUE(!victim || victim->IsDead);
    g.Run(0.4f);
    MenuGame& hud = *g.game().menuGame;
    ASSERT_NE(hud.feed(), "");
    const Image feed = g.Shot("snow_feed");
    // White letters ringed in black over the snow: both show in the feed's corner.
    auto dark = [](Rgb c) { return std::max({c.r, c.g, c.b}) < 60; };
    EXPECT_GT(Share(feed, 0.04f, 0.095f, 0.4f, 0.15f, dark), 0.03f) << "the feed's outline";
    EXPECT_GT(Share(feed, 0.04f, 0.095f, 0.4f, 0.15f, NearWhite), 0.03f) << "the feed's letters";

    Character* figure = QVBehaviour::PLAYER->_Character();
    ASSERT_NE(figure, nullptr);
    Inventory& stock = *figure->_Inventory;
    stock.SetResource(BlockType::Wood, 3);
    hud.menuAnvil->Display();
    g.Run(0.5f);
    g.Shot("anvil");
    hud.menuAnvil->Hide();

    // Off the island's south edge, towards the camera, with nothing to bridge with.
    stock.SetResource(BlockType::Wood, 0);
    stock.SetResource(BlockType::Stone, 0);
    PhysicsScene& physics = PhysicsScene::Of(*g.world);
    glm::vec3 off = figure->transform().position();
    for (int step = 0; step < 60; ++step, off.z -= 0.5f)
        if (!physics.Raycast(off + glm::vec3(0, 3, 0), {0, -1, 0}, 4.0f)) break;
    off.z -= 1.0f;
    figure->transform().SetPosition({off.x, 0.3f, off.z});
    const int splashesBefore = g.game().GetComponent<FallView>()->splashes();
    bool splashShot = false;
    for (int i = 0; i < 60 * 10 && g.game().state() == States::Playing; ++i) {
        g.Run(1.0f / 60.0f);
        if (!splashShot && figure->transform().position().y < -1.2f) {
            g.Shot("splash");
            splashShot = true;
            EXPECT_EQ(g.game().GetComponent<FallView>()->splashes(), splashesBefore + 1);
            EXPECT_GT(g.view->lastFrame().particles.size(), 20u) << "the spray in view";
        }
    }
    ASSERT_EQ(g.game().state(), States::Lose);
    g.Run(0.5f);
    const Image lose = g.Shot("lose");
    const render::RenderFrame& frame = g.view->lastFrame();
    EXPECT_GT(frame.camera.position.y, 2.0f) << "above the water, not down with the figure";
    for (const render::WorldLabel& label : frame.labels) EXPECT_EQ(label.text.find("Player"), std::string::npos);
    EXPECT_GT(Share(lose, 0, 0.2f, 1, 0.8f, NearWhite), 0.15f) << "the snowy island in view behind the title";
}

// A pond's blocks take the sea's colour, so where water blocks meet the
// open sea no line is drawn between them.
TEST(GameOnScreen, APondIsTheColourOfTheSea) {
    RenderedGame g;
    if (!g.Open(1)) GTEST_SKIP() << "no display: " << g.error;
    g.Run(1.0f);
    ASSERT_TRUE(g.game().menuHome->bPlay->Click());
    g.Run(1.0f);
    // Beside the meadow's pond, the strait to the home islet in view beyond it.
    Character* figure = QVBehaviour::PLAYER->_Character();
    ASSERT_NE(figure, nullptr);
    figure->transform().SetPosition({-6, 0.5f, 4});
    figure->rb->SetKinematic(true);
    g.Run(1.0f);
    const Image img = g.Shot("pond");
    // The median colour (the bridge grid's thin lines left out) of a small
    // square round where a point of the world lands on the screen (the
    // screen's y runs up, the image's rows down).
    const Camera& camera = *QVBehaviour::CAM->qvCamera;
    auto colourAround = [&](glm::vec3 world) {
        const glm::vec3 p = camera.WorldToScreenPoint(world, float(img.width), float(img.height));
        const int cx = int(p.x), cy = img.height - 1 - int(p.y);
        std::vector<int> channel[3];
        for (int y = std::max(cy - 8, 0); y <= std::min(cy + 8, img.height - 1); ++y)
            for (int x = std::max(cx - 8, 0); x <= std::min(cx + 8, img.width - 1); ++x) {
                const Rgb c = At(img, x, y);
                channel[0].push_back(c.r), channel[1].push_back(c.g), channel[2].push_back(c.b);
            }
        glm::vec3 median(0);
        for (int k = 0; k < 3; ++k) {
            if (channel[k].empty()) return median;
            std::nth_element(channel[k].begin(), channel[k].begin() + long(channel[k].size() / 2), channel[k].end());
            median[k] = float(channel[k][channel[k].size() / 2]);
        }
        return median;
    };
    // The pond's middle, and the open sea off the meadow's western shore at
    // about the same distance from the camera.
    const glm::vec3 pond = colourAround({-6, 0, 8}), sea = colourAround({-12, 0, 18});
    std::printf("pond %.0f %.0f %.0f, sea %.0f %.0f %.0f\n", pond.r, pond.g, pond.b, sea.r, sea.g, sea.b);
    EXPECT_TRUE(SkyOrSea({int(pond.r), int(pond.g), int(pond.b)}));
    EXPECT_LT(glm::distance(pond, sea), 20.0f) << "the pond and the sea in one colour";
}

TEST(GameOnScreen, AimingDrawsAnArrowOnTheGroundThatGrowsWithThePull) {
    RenderedGame g;
    if (!g.Open()) GTEST_SKIP() << "no display: " << g.error;
    ScriptedTouches& finger = Input::Of(*g.world).EmplaceSource<ScriptedTouches>();
    g.Run(1.0f);
    Button* play = g.game().menuHome ? g.game().menuHome->bPlay.get() : nullptr;
    ASSERT_NE(play, nullptr);
    ASSERT_TRUE(play->Click());
    g.Run(1.5f);
    ASSERT_EQ(g.game().state(), States::Playing);
    const Image idle = g.Shot("before_aiming");

    // A thumb on the right half, a little pulled and then pulled far down:
    // aiming back toward the camera, over open ground the figure does not hide.
    const glm::vec2 start{kSize.x * 0.75f, kSize.y * 0.25f};
    finger.Press(0, start);
    g.Run(0.1f);
    finger.Move(0, start - glm::vec2(0, 12));
    g.Run(0.5f);
    const Image weak = g.Shot("aiming_weak");
    finger.Move(0, start - glm::vec2(0, 200));
    g.Run(0.5f);
    const Image strong = g.Shot("aiming");
    // Measured around the figure: fruit and hives far off share the orange.
    auto around = [](const Image& img) { return Share(img, 0.2f, kFigureFeet - 0.25f, 0.8f, kFigureFeet + 0.25f, AimPaint); };
    const float none = around(idle);
    const float little = around(weak);
    const float full = around(strong);
    EXPECT_GT(little, none + 0.0005f) << "a short arrow from the figure's feet";
    EXPECT_GT(full, little * 1.5f) << "a longer one at full pull";
    // It points the way of the aim: from the feet down the picture.
    EXPECT_GT(Share(strong, 0.3f, kFigureFeet, 0.7f, kFigureFeet + 0.2f, AimPaint),
              4 * Share(strong, 0.3f, kFigureFeet - 0.2f, 0.7f, kFigureFeet, AimPaint));

    finger.Release(0);
    g.Run(0.2f);
    const Image released = g.Shot("aim_released");
    EXPECT_LT(around(released), none + 0.0005f) << "gone when the finger lifts";
}

// A round with the player's figure held at `spot`, the bots out of the picture.
Character& HoldFigureAt(RenderedGame& g, glm::vec3 spot) {
    Character& figure = *QVBehaviour::PLAYER->_Character();
    figure.transform().SetPosition(spot);
    figure.rb->SetKinematic(true);
    for (auto& b : g.game().map()->Bots())
        if (b && b->_Character()) b->_Character()->gameObject().SetActive(false);
    return figure;
}

bool StartRound(RenderedGame& g) {
    g.Run(1.0f);
    Button* play = g.game().menuHome ? g.game().menuHome->bPlay.get() : nullptr;
    if (!play || !play->Click()) return false;
    g.Run(1.0f);
    return g.game().state() == States::Playing;
}

TEST(GameOnScreen, ATreeBetweenTheCameraAndTheFigureTurnsSeeThroughAndBackAfter) {
    RenderedGame g;
    if (!g.Open()) GTEST_SKIP() << "no display: " << g.error;
    ASSERT_TRUE(StartRound(g));
    // The figure just north of a tree on open ground: the camera, south of
    // it and above, looks at it through the crown.
    PhysicsScene& physics = PhysicsScene::Of(*g.world);
    glm::vec3 stand(0);
    Tree* screen = nullptr;
    for (Tree* tree : g.game().map()->gameObject().GetComponentsInChildren<Tree>()) {
        const glm::vec3 spot = tree->transform().position() + glm::vec3(0, 0.05f, 2);
        auto ground = physics.Raycast(spot + glm::vec3(0, 3, 0), {0, -1, 0}, 3.5f);
        if (ground && ground->point.y < 0.1f && !physics.CheckSphere(spot + glm::vec3(0, 0.9f, 0), 0.45f)) {
            stand = spot;
            screen = tree;
            break;
        }
    }
    ASSERT_NE(screen, nullptr) << "free ground north of a tree";
    HoldFigureAt(g, stand);
    SeeThroughOccluders& sight = *QVBehaviour::CAM->GetComponent<SeeThroughOccluders>();
    sight.SetEnabled(false);
    g.Run(1.5f);
    const Image hidden = g.Shot("behind_a_tree");
    sight.SetEnabled(true);
    g.Run(0.2f);
    EXPECT_GT(sight.fadedCount(), 10u) << "the whole crown, not just the blocks on the line";
    const Image seen = g.Shot("through_a_tree");
    const auto figureShare = [](const Image& img) {
        return Share(img, 0.44f, kFigureFeet - 0.09f, 0.56f, kFigureFeet, FigureLike);
    };
    EXPECT_GT(figureShare(seen), figureShare(hidden) + 0.1f) << "the figure shows through the crown";
    EXPECT_GT(g.view->seeThroughBlocks().BlockCount(), 10u);

    // Out of the way again: the tree comes back whole and solid.
    const size_t solid = g.view->blocks().BlockCount();
    QVBehaviour::PLAYER->_Character()->transform().SetPosition(stand + glm::vec3(0, 0, 6));
    g.Run(0.6f);
    EXPECT_EQ(sight.fadedCount(), 0u);
    g.Shot("tree_back");
    EXPECT_EQ(g.view->seeThroughBlocks().BlockCount(), 0u);
    EXPECT_GT(g.view->blocks().BlockCount(), solid);
}

TEST(GameOnScreen, BuildingOverTheWaterShowsTheGridBlueThenRedWhenTheWoodRunsOut) {
    RenderedGame g;
    // The desert: open ground from the spawn to the home islet's northern
    // shore (the meadow's tutorial tree stands in that way).
    if (!g.Open(2)) GTEST_SKIP() << "no display: " << g.error;
    ScriptedTouches& finger = Input::Of(*g.world).EmplaceSource<ScriptedTouches>();
    ASSERT_TRUE(StartRound(g));
    Character& figure = *QVBehaviour::PLAYER->_Character();
    ASSERT_NE(figure._Inventory.get(), nullptr);
    figure._Inventory->SetResource(BlockType::Wood, 8);
    // Walk north off the home islet, laying a bridge.
    const glm::vec2 start{kSize.x * 0.25f, kSize.y * 0.25f};
    finger.Press(0, start);
    g.Run(0.1f);
    finger.Move(0, start + glm::vec2(0, 120));
    g.Run(1.6f);
    const Image building = g.Shot("building");
    for (int i = 0; i < 60 * 4 && figure._Inventory->GetResources(BlockType::Wood) > 0; ++i) g.Run(1.0f / 60.0f);
    finger.Release(0);
    g.Run(0.3f);
    const Image empty = g.Shot("building_red");
    EXPECT_EQ(figure._Inventory->GetResources(BlockType::Wood), 0);
    const auto reddish = [](Rgb c) { return c.r > c.g + 40 && c.r > c.b + 40; };
    EXPECT_GT(Share(empty, 0, 0.3f, 1, 0.9f, reddish), Share(building, 0, 0.3f, 1, 0.9f, reddish) + 0.005f)
        << "red lines over the water once nothing is left to build with";
}

// The frame's UI items and labels are written over in place from frame to
// frame: whatever a text, a picture or a name becomes, its item says exactly
// that, with nothing left of what stood there before, and a text's name
// changes with its words and only then.
TEST(SceneViewUi, ItemsWrittenOverInPlaceFollowEveryChange) {
    WindowOptions options;
    options.visible = false;
    WindowOpenResult opened = Window::Open(options);
    if (!opened.window) GTEST_SKIP() << "no display: " << opened.error;
    std::unique_ptr<render::Renderer> renderer = render::Renderer::Create();
    ASSERT_TRUE(renderer);
    {
        World world;
        world.screen() = {kSize.x, kSize.y};
        SceneView view(world, *renderer);
        GameObject& screen = world.CreateObject("hud");
        screen.AddComponent<Canvas>();
        auto widget = [&](GameObject& parent, const char* name) -> GameObject& {
            GameObject& o = world.CreateObject(name, &parent);
            o.AddComponent<RectTransform>().FillParent();
            return o;
        };
        UiText& count = widget(screen, "count").AddComponent<UiText>();
        count.text = "12";
        count.bold = true;
        count.outline = {0, 0, 0, 1};
        widget(screen, "panel").AddComponent<UiImage>();
        GameObject& head = world.CreateObject("head");
        Canvas& nameCanvas = head.AddComponent<Canvas>();
        nameCanvas.mode = CanvasMode::WorldSpace;
        UiText& name = widget(head, "name").AddComponent<UiText>();
        name.text = "Ann";

        auto frame = [&] { return view.BuildFrame(); };
        const render::RenderFrame& first = frame();
        ASSERT_EQ(first.ui.size(), 2u);
        EXPECT_EQ(first.ui[0].kind, render::UiItem::Kind::Text);
        EXPECT_EQ(first.ui[0].text, "12");
        const uint64_t twelve = first.ui[0].textId;
        EXPECT_NE(twelve, 0u);
        ASSERT_EQ(first.labels.size(), 1u);
        EXPECT_EQ(first.labels[0].text, "Ann");
        EXPECT_EQ(frame().ui[0].textId, twelve) << "the same words keep their name";

        count.text = "13";
        name.text = "Bo";
        name.bold = true;
        const render::RenderFrame& changed = frame();
        EXPECT_EQ(changed.ui[0].text, "13");
        EXPECT_NE(changed.ui[0].textId, twelve);
        EXPECT_EQ(changed.labels[0].text, "<b>Bo</b>");

        // The text gone: the picture takes its item, as a plain quad.
        count.gameObject().SetActive(false);
        nameCanvas.gameObject().SetActive(false);
        const render::RenderFrame& picture = frame();
        ASSERT_EQ(picture.ui.size(), 1u);
        const render::UiItem& quad = picture.ui[0];
        EXPECT_EQ(quad.kind, render::UiItem::Kind::Quad);
        EXPECT_TRUE(quad.text.empty());
        EXPECT_EQ(quad.textId, 0u);
        EXPECT_FALSE(quad.bold);
        EXPECT_EQ(quad.outline, glm::vec4(0.0f));
        EXPECT_TRUE(picture.labels.empty());

        count.gameObject().SetActive(true);
        nameCanvas.gameObject().SetActive(true);
        name.bold = false;
        const render::RenderFrame& back = frame();
        ASSERT_EQ(back.ui.size(), 2u);
        EXPECT_EQ(back.ui[0].text, "13");
        EXPECT_TRUE(back.ui[0].bold);
        EXPECT_EQ(back.ui[0].outline, glm::vec4(0, 0, 0, 1));
        EXPECT_EQ(back.ui[1].kind, render::UiItem::Kind::Quad);
        EXPECT_EQ(back.labels.at(0).text, "Bo");
    }
}

}  // namespace
}  // namespace isle::test
