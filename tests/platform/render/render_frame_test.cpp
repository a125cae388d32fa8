// Renders small deterministic scenes off-screen and checks pixel statistics
// that a blank, flipped, mirrored or unblended frame would fail. Needs a
// display (CI runs these under xvfb-run); without one they are skipped.

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include <glm/ext/matrix_transform.hpp>

#include "platform/core/Log.h"
#include "platform/render/BlockWorldMesh.h"
#include "platform/render/Font.h"
#include "platform/render/GlProgram.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/Renderer.h"
#include "platform/window/Window.h"

namespace isle::render {
namespace {

constexpr glm::ivec2 kSize{180, 320};

struct Rgb {
    int r, g, b;
};

// One hidden window and renderer for the whole process, opened on first use
// and deliberately never closed: tearing the display down unloads the GL
// driver, whose own allocations LeakSanitizer would then report without
// being able to name them.
struct SharedContext {
    std::unique_ptr<Window> window;
    std::unique_ptr<Renderer> renderer;
    std::string error;
};

SharedContext& Shared() {
    static SharedContext* shared = [] {
        auto* s = new SharedContext;
        WindowOptions options;
        options.visible = false;
        options.size = {64, 64};
        WindowOpenResult opened = Window::Open(options);
        s->window = std::move(opened.window);
        s->error = opened.error;
        if (s->window) s->renderer = Renderer::Create();
        return s;
    }();
    return *shared;
}

class RenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!Shared().window) GTEST_SKIP() << "no display: " << Shared().error;
        renderer_ = Shared().renderer.get();
        ASSERT_NE(renderer_, nullptr);
        ASSERT_TRUE(renderer_->UseOffscreenTarget(kSize));
    }

    static RenderFrame LookingForward() {
        RenderFrame frame;
        frame.camera.position = {0.0f, 0.0f, 0.0f};
        frame.sea.enabled = false;
        frame.lighting.fogStart = 500.0f;
        frame.lighting.fogEnd = 600.0f;
        return frame;
    }

    Image Draw(RenderFrame& frame) {
        renderer_->Render(frame, kSize);
        return renderer_->ReadPixels();
    }

    // Pixel at column x, row y counted from the TOP of the image (as in the PNG).
    static Rgb At(const Image& image, int x, int y) {
        const uint8_t* p = &image.rgba[size_t((y * image.width + x) * 4)];
        return {p[0], p[1], p[2]};
    }

    template <typename Pred>
    static int Count(const Image& image, glm::ivec2 lo, glm::ivec2 hi, Pred pred) {
        int n = 0;
        for (int y = lo.y; y < hi.y; ++y)
            for (int x = lo.x; x < hi.x; ++x) n += pred(At(image, x, y)) ? 1 : 0;
        return n;
    }

    static bool IsSky(Rgb c) { return c.b > 180 && c.b > c.r + 20; }

    Renderer* renderer_ = nullptr;
};

TEST_F(RenderTest, IslandSceneShowsSkyBlocksFiguresUiAndText) {
    BlockWorldMesh world;
    for (int z = 4; z < 14; ++z)
        for (int x = -6; x <= 6; ++x) world.SetBlock({x, -1, z}, (x + z) % 3 ? block::Grass : block::Stone);
    const FigureBlueprint figure = MakeCharacter();
    std::vector<MeshId> meshes;
    for (const MeshData& m : figure.meshes) meshes.push_back(renderer_->UploadMesh(m));

    RenderFrame frame;
    frame.camera.position = {0.5f, 4.0f, -2.0f};
    frame.camera.rotation = glm::quatLookAtLH(glm::normalize(glm::vec3(0.0f, -0.45f, 1.0f)), glm::vec3(0, 1, 0));
    frame.blocks = &world;
    for (float x : {-2.0f, 0.5f, 3.0f})
        for (const FigurePart& part : figure.parts) {
            DrawItem item;
            item.mesh = meshes[size_t(part.mesh)];
            item.model = glm::translate(glm::mat4(1.0f), glm::vec3(x, 0.0f, 8.0f) + part.pivot);
            item.tint = {1.0f, 0.2f, 0.2f, 1.0f};
            frame.items.push_back(item);
        }
    frame.shadows.push_back({{0.5f, 0.0f, 8.0f}, 0.6f, 0.5f});
    // A magenta quad 40 px from the left and 20 px from the BOTTOM edge.
    frame.ui.push_back(UiItem::Quad({40, 20}, {30, 30}, {1.0f, 0.0f, 1.0f, 1.0f}));
    // White text on a black panel near the top.
    frame.ui.push_back(UiItem::Quad({10, 250}, {160, 50}, {0.0f, 0.0f, 0.0f, 1.0f}));
    frame.ui.push_back(UiItem::Text({10, 250}, {160, 50}, "<b>Олег</b> 小明", 30, glm::vec4(1.0f), HAlign::Center,
                                    VAlign::Middle));
    const Image image = Draw(frame);
    ASSERT_EQ(image.width, kSize.x);
    ASSERT_EQ(image.height, kSize.y);

    // Sky along the top rows, outside the text panel.
    EXPECT_EQ(Count(image, {0, 0}, {kSize.x, 4}, [](Rgb c) { return !IsSky(c); }), 0);
    // The slab and the figures fill the middle with non-sky colours.
    const int ground = Count(image, {0, 125}, {kSize.x, 200}, [](Rgb c) { return !IsSky(c); });
    EXPECT_GT(ground, kSize.x * 75 * 9 / 10);
    const int reddish = Count(image, {0, 100}, {kSize.x, 240}, [](Rgb c) { return c.r > 2 * c.g && c.r > 90; });
    EXPECT_GT(reddish, 100) << "tinted shirts of the figures";
    // The quad is at the bottom of the image (y up on screen, rows top-down in the image).
    const Rgb quad = At(image, 55, kSize.y - 1 - 35);
    EXPECT_EQ(quad.r, 255);
    EXPECT_EQ(quad.g, 0);
    EXPECT_EQ(quad.b, 255);
    EXPECT_EQ(Count(image, {0, 0}, {kSize.x, kSize.y - 60}, [](Rgb c) { return c.r == 255 && c.g == 0 && c.b == 255; }), 0);
    // Text strokes inside the panel (rows 20..70 from the top).
    const int white = Count(image, {10, 20}, {170, 70}, [](Rgb c) { return c.r > 200 && c.g > 200 && c.b > 200; });
    EXPECT_GT(white, 60);
    EXPECT_LE(renderer_->LastFrameStats().drawCalls, 12);

    // The same frame again gives the same bytes.
    EXPECT_EQ(Draw(frame).rgba, image.rgba);
}

TEST_F(RenderTest, PlusXIsOnTheRightOfACameraLookingAlongPlusZ) {
    // Only the faces towards the camera (-z) are coloured: with the winding
    // or culling the wrong way round we would see the black far faces' insides.
    auto box = [&](glm::vec4 front) {
        const glm::vec4 black = Paint(0, 0, 0);
        MeshData m;
        AddBox(m, glm::vec3(-1), glm::vec3(1), FaceColours{black, black, black, black, black, front});
        return renderer_->UploadMesh(m);
    };
    const MeshId red = box(Paint(1, 0, 0)), blue = box(Paint(0, 0, 1));
    RenderFrame frame = LookingForward();
    frame.lighting.sunDirection = {0.0f, 0.0f, 1.0f};  // straight onto the front faces
    frame.items.push_back({red, glm::translate(glm::mat4(1.0f), {4.0f, 0.0f, 12.0f})});
    frame.items.push_back({blue, glm::translate(glm::mat4(1.0f), {-4.0f, 0.0f, 12.0f})});
    const Image image = Draw(frame);
    // Looking level, the sky darkens from the horizon up: the top is the sky
    // drawn, not the clear colour (the horizon's).
    auto meanRed = [&](int row) {
        int sum = 0;
        for (int x = 0; x < kSize.x; ++x) sum += At(image, x, row).r;
        return sum / kSize.x;
    };
    EXPECT_LT(meanRed(0) + 40, meanRed(kSize.y * 7 / 8));
    auto isRed = [](Rgb c) { return c.r > 150 && c.g < 60 && c.b < 60; };
    auto isBlue = [](Rgb c) { return c.b > 150 && c.r < 60 && c.g < 60; };
    const int half = kSize.x / 2;
    EXPECT_GT(Count(image, {half, 0}, {kSize.x, kSize.y}, isRed), 200);
    EXPECT_EQ(Count(image, {0, 0}, {half, kSize.y}, isRed), 0);
    EXPECT_GT(Count(image, {0, 0}, {half, kSize.y}, isBlue), 200);
    EXPECT_EQ(Count(image, {half, 0}, {kSize.x, kSize.y}, isBlue), 0);
}

TEST_F(RenderTest, TransparentItemsBlendBackToFront) {
    const MeshId wall = renderer_->UploadMesh(MakeBox({20, 20, 0.2f}, Paint(0, 1, 0)));
    const MeshId red = renderer_->UploadMesh(MakeBox({20, 20, 0.2f}, Paint(1, 0, 0)));
    const MeshId blue = renderer_->UploadMesh(MakeBox({20, 20, 0.2f}, Paint(0, 0, 1)));
    RenderFrame frame = LookingForward();
    frame.lighting.sunDirection = {0.0f, 0.0f, 1.0f};
    // Listed nearest first, before the opaque wall they are in front of.
    const glm::vec4 half{1, 1, 1, 0.5f};
    frame.items.push_back({blue, glm::translate(glm::mat4(1.0f), {0, 0, 6}), half, {}, true});
    frame.items.push_back({red, glm::translate(glm::mat4(1.0f), {0, 0, 8}), half, {}, true});
    frame.items.push_back({wall, glm::translate(glm::mat4(1.0f), {0, 0, 10})});
    const Rgb blended = At(Draw(frame), kSize.x / 2, kSize.y / 2);
    // Blue over (red over green): blue weighs 1/2, red and green 1/4 each.
    EXPECT_GT(blended.b, blended.r + 40);
    EXPECT_GT(blended.g, 30);
    EXPECT_NEAR(blended.r, blended.g, 12);

    for (DrawItem& item : frame.items) item.transparent = false, item.tint.a = 1.0f;
    const Rgb opaque = At(Draw(frame), kSize.x / 2, kSize.y / 2);
    EXPECT_LT(opaque.r + opaque.g, 10);
    EXPECT_GT(opaque.b, 150);
}

TEST_F(RenderTest, SeeThroughBlocksVeilWhatIsBehindOnceAndFarTransparentItemsFadeOut) {
    const MeshId wall = renderer_->UploadMesh(MakeBox({40, 40, 0.2f}, Paint(1, 0, 0)));
    RenderFrame frame = LookingForward();
    frame.lighting.sunDirection = {0.0f, 0.0f, 1.0f};
    frame.items.push_back({wall, glm::translate(glm::mat4(1.0f), {0, 0, 12})});
    // A 2 x 2 x 2 lump of see-through gold in front of a red wall: the wall
    // shows through, veiled once (the lump's inner faces are not drawn).
    BlockWorldMesh lump;
    for (int x = -1; x <= 0; ++x)
        for (int y = -1; y <= 0; ++y)
            for (int z = 5; z <= 6; ++z) lump.SetBlock({x, y, z}, block::Gold);
    frame.seeThroughBlocks = &lump;
    frame.seeThroughOpacity = 0.3f;
    const glm::ivec2 centre = kSize / 2;
    const Rgb veiled = At(Draw(frame), centre.x, centre.y);
    EXPECT_GT(veiled.r, veiled.g + 60) << "mostly the red wall";
    EXPECT_GT(veiled.g, 30) << "with a gold veil";
    frame.seeThroughOpacity = 1.0f;
    const Rgb solid = At(Draw(frame), centre.x, centre.y);
    EXPECT_GT(solid.g, veiled.g + 40) << "the same blocks, opaque, hide the wall";

    // A see-through pane close by tints the wall; the same pane past the fade distance does not.
    frame.seeThroughBlocks = nullptr;
    const MeshId pane = renderer_->UploadMesh(MakeBox({40, 40, 0.2f}, Tinted(1, 1, 1)));
    const Rgb bare = At(Draw(frame), centre.x, centre.y);
    frame.items.push_back({pane, glm::translate(glm::mat4(1.0f), {0, 0, 6}), {0, 0, 1, 0.6f}, {}, true});
    const Rgb near = At(Draw(frame), centre.x, centre.y);
    EXPECT_GT(near.b, bare.b + 80);
    frame.seeThroughFadeStart = 2.0f;
    frame.seeThroughFadeEnd = 4.0f;
    const Rgb faded = At(Draw(frame), centre.x, centre.y);
    EXPECT_NEAR(faded.b, bare.b, 6);
}

TEST_F(RenderTest, RepeatedMeshesShareOneInstancedDraw) {
    const MeshId cube = renderer_->UploadMesh(MakeBox(glm::vec3(0.5f)));
    const MeshId other = renderer_->UploadMesh(MakeBox(glm::vec3(0.3f)));
    RenderFrame frame = LookingForward();
    frame.items.push_back({cube, glm::translate(glm::mat4(1.0f), {0, 0, 5})});
    Draw(frame);
    const FrameStats one = renderer_->LastFrameStats();
    for (int i = 0; i < 9; ++i) frame.items.push_back({cube, glm::translate(glm::mat4(1.0f), {float(i) - 4, 1, 6})});
    frame.items.push_back({other, glm::translate(glm::mat4(1.0f), {0, -1, 5})});
    frame.items.push_back({cube, glm::translate(glm::mat4(1.0f), {0, -2, 5})});  // after another mesh in the list
    Draw(frame);
    const FrameStats many = renderer_->LastFrameStats();
    EXPECT_EQ(many.drawCalls, one.drawCalls + 1);  // only the other mesh adds a call
    EXPECT_EQ(many.triangles, one.triangles + 11 * 12);
}

TEST_F(RenderTest, RemovedBlocksDisappearFromTheNextFrame) {
    BlockWorldMesh world;
    for (glm::ivec3 c : {glm::ivec3(-1, -1, 5), glm::ivec3(0, -1, 5), glm::ivec3(-1, 0, 5), glm::ivec3(0, 0, 5)})
        world.SetBlock(c, block::Gold);
    RenderFrame frame = LookingForward();
    frame.blocks = &world;
    const glm::ivec2 centre = kSize / 2;
    EXPECT_FALSE(IsSky(At(Draw(frame), centre.x, centre.y)));
    EXPECT_EQ(renderer_->LastFrameStats().chunksRebuilt, 4);  // the four cells straddle four chunks

    for (glm::ivec3 c : {glm::ivec3(-1, -1, 5), glm::ivec3(0, -1, 5), glm::ivec3(-1, 0, 5), glm::ivec3(0, 0, 5)})
        world.ClearBlock(c);
    world.SetBlock({3, 3, 5}, block::Stone);  // an unrelated block keeps the world non-empty
    EXPECT_TRUE(IsSky(At(Draw(frame), centre.x, centre.y)));
}

TEST_F(RenderTest, LabelsFollowTheirAnchorAndHideBehindBlocks) {
    BlockWorldMesh world;
    RenderFrame frame = LookingForward();
    frame.blocks = &world;
    WorldLabel label;
    label.position = {2.0f, 0.0f, 10.0f};  // right of centre
    label.text = "<b>WWW</b>";
    label.size = 40.0f;
    label.colour = {1.0f, 0.0f, 0.0f, 1.0f};
    frame.labels.push_back(label);
    auto isRed = [](Rgb c) { return c.r > 200 && c.g < 80 && c.b < 80; };
    const Image shown = Draw(frame);
    const int half = kSize.x / 2;
    EXPECT_GT(Count(shown, {half, 0}, {kSize.x, kSize.y / 2}, isRed), 40);  // above the anchor, right half
    EXPECT_EQ(Count(shown, {0, 0}, {half - 20, kSize.y}, isRed), 0);

    // A UI text over the label's spot (a HUD line) keeps the label off it;
    // the same text elsewhere does not.
    frame.ui.push_back(UiItem::Text({float(half), kSize.y * 0.5f}, {float(half), kSize.y * 0.5f},
                                    "WWWW\nWWWW\nWWWW", 40, {0, 1, 0, 1}, HAlign::Center, VAlign::Bottom));
    EXPECT_EQ(Count(Draw(frame), {0, 0}, {kSize.x, kSize.y}, isRed), 0);
    frame.ui[0].position = {0, kSize.y * 0.75f};
    frame.ui[0].size = {float(half) - 20, kSize.y * 0.25f};
    frame.ui[0].text = "W";
    EXPECT_GT(Count(Draw(frame), {half, 0}, {kSize.x, kSize.y / 2}, isRed), 40);
    frame.ui.clear();

    // A wall between camera and anchor hides it, unless the label stays on top.
    for (int y = -3; y <= 4; ++y)
        for (int x = -2; x <= 6; ++x) world.SetBlock({x, y, 6}, block::Stone);
    EXPECT_EQ(Count(Draw(frame), {0, 0}, {kSize.x, kSize.y}, isRed), 0);
    frame.labels[0].alwaysOnTop = true;
    EXPECT_GT(Count(Draw(frame), {half, 0}, {kSize.x, kSize.y / 2}, isRed), 40);
}

// A name sized in metres shrinks with distance, but a far one stays big enough
// to read instead of fading into a smudge or vanishing.
TEST_F(RenderTest, AFarNameStaysReadable) {
    RenderFrame frame = LookingForward();
    WorldLabel label;
    label.text = "<b>WWW</b>";
    label.size = 0.3f;  // metres
    label.sizing = LabelSizing::WorldUnits;
    label.colour = {1.0f, 0.0f, 0.0f, 1.0f};
    auto isRed = [](Rgb c) { return c.r > 200 && c.g < 80 && c.b < 80; };
    auto redRows = [&](float distance) {
        frame.labels = {label};
        frame.labels[0].position = {0.0f, 0.0f, distance};
        const Image image = Draw(frame);
        int rows = 0;
        for (int y = 0; y < kSize.y; ++y) rows += Count(image, {0, y}, {kSize.x, y + 1}, isRed) > 0 ? 1 : 0;
        return rows;
    };
    const int near = redRows(3.0f), far = redRows(80.0f);
    EXPECT_GT(near, 12);  // ~28 px line height up close
    EXPECT_GE(far, 5);    // ~0.6 px by distance alone; held at the 9 px floor
    EXPECT_LT(far, near);
}

// A figure at either side of the screen keeps its whole name on the screen.
TEST_F(RenderTest, ANameAtTheScreensSideIsMovedOntoIt) {
    RenderFrame frame = LookingForward();
    WorldLabel label;
    label.text = "<b>WWW</b>";
    label.size = 40.0f;
    label.colour = {1.0f, 0.0f, 0.0f, 1.0f};
    auto isRed = [](Rgb c) { return c.r > 200 && c.g < 80 && c.b < 80; };
    auto red = [&](float x) {
        frame.labels = {label};
        frame.labels[0].position = {x, 0.0f, 10.0f};
        return Count(Draw(frame), {0, 0}, {kSize.x, kSize.y}, isRed);
    };
    const int middle = red(0.0f);
    ASSERT_GT(middle, 100);
    for (float x : {-3.2f, 3.2f}) EXPECT_NEAR(red(x), middle, middle / 10) << "anchored at x " << x;
}

TEST_F(RenderTest, MissingFontSkipsTextsButDrawsTheRest) {
    ScopedLogCapture capture;
    RendererOptions options;
    options.fontPath = "/nonexistent/font.ttc";
    auto plain = Renderer::Create(options);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(capture.Count("/nonexistent/font.ttc"), 1u);
    ASSERT_TRUE(plain->UseOffscreenTarget(kSize));
    RenderFrame frame = LookingForward();
    frame.ui.push_back(UiItem::Quad({0, 0}, {20, 20}, {0, 1, 0, 1}));
    frame.ui.push_back(UiItem::Text({0, 0}, {180, 320}, "ignored", 40));
    frame.labels.push_back({{0, 0, 5}, "ignored too"});
    plain->Render(frame, kSize);
    const Image image = plain->ReadPixels();
    EXPECT_EQ(At(image, 5, kSize.y - 5).g, 255);
    EXPECT_TRUE(IsSky(At(image, kSize.x / 2, 5)));
}

}  // namespace
}  // namespace isle::render

namespace isle::render {
namespace {

// Programs pass a uniform to GL only when its value changed since the last
// frame: a value that changes, and one that changes back, must still show.
TEST_F(RenderTest, ALightChangedBetweenFramesAndBackShowsEachTime) {
    const MeshId box = renderer_->UploadMesh(MakeBox({20, 20, 0.2f}, Paint(1, 1, 1)));
    RenderFrame frame = LookingForward();
    frame.lighting.sunDirection = {0.0f, 0.0f, 1.0f};
    frame.items.push_back({box, glm::translate(glm::mat4(1.0f), {0, 0, 10})});
    auto centre = [&](glm::vec3 sun) {
        frame.lighting.sunColour = sun;
        return At(Draw(frame), kSize.x / 2, kSize.y / 2);
    };
    const Rgb red = centre({1.0f, 0.0f, 0.0f});
    const Rgb green = centre({0.0f, 1.0f, 0.0f});
    const Rgb redAgain = centre({1.0f, 0.0f, 0.0f});
    EXPECT_GT(red.r, red.g + 60);
    EXPECT_GT(green.g, green.r + 60);
    EXPECT_EQ(redAgain.r, red.r);
    EXPECT_EQ(redAgain.g, red.g);
    EXPECT_EQ(redAgain.b, red.b);
}

// A run of a mesh that is the same as its last one draws from the instance
// data already on the GPU: a copy that moved, a copy more or less, and a
// mesh drawn see-through as well as opaque in one frame must each show.
TEST_F(RenderTest, MeshCopiesMovedAddedOrSeeThroughBetweenFramesShowEachTime) {
    const MeshId box = renderer_->UploadMesh(MakeBox({1.5f, 1.5f, 0.2f}, Paint(1, 1, 1)));
    RenderFrame frame = LookingForward();
    // An image in a corner: each frame then ends with another texture unit
    // than the instances' active, which the next frame's upload must not go to.
    Image white;
    white.width = white.height = 2;
    white.rgba.assign(16, 255);
    const TextureId corner = renderer_->UploadTexture(white);
    frame.ui.push_back(UiItem::Quad({0, 0}, {8, 8}, glm::vec4(1.0f), corner));
    auto at = [](float x) { return glm::translate(glm::mat4(1.0f), {x, 0, 10}); };
    const int left = kSize.x / 4, right = 3 * kSize.x / 4, middle = kSize.y / 2;
    auto shows = [&](const Image& image, int x) { return !IsSky(At(image, x, middle)); };
    frame.items = {{box, at(-1.6f)}};
    Image picture = Draw(frame);
    EXPECT_TRUE(shows(picture, left));
    EXPECT_FALSE(shows(picture, right));
    picture = Draw(frame);  // the same again
    EXPECT_TRUE(shows(picture, left));
    frame.items[0].model = at(1.6f);
    picture = Draw(frame);
    EXPECT_FALSE(shows(picture, left));
    EXPECT_TRUE(shows(picture, right));
    frame.items.push_back({box, at(-1.6f)});
    picture = Draw(frame);
    EXPECT_TRUE(shows(picture, left));
    EXPECT_TRUE(shows(picture, right));
    // The left copy see-through: the mesh runs twice in the frame, and both
    // runs stay right when the frame is drawn again.
    frame.items[1].transparent = true;
    frame.items[1].tint = {1, 1, 1, 0.9f};
    for (int i = 0; i < 2; ++i) {
        picture = Draw(frame);
        EXPECT_TRUE(shows(picture, left));
        EXPECT_TRUE(shows(picture, right));
    }
    frame.items.pop_back();
    picture = Draw(frame);
    EXPECT_FALSE(shows(picture, left));
    EXPECT_TRUE(shows(picture, right));
    renderer_->ReleaseTexture(corner);
}

// All meshes share one vertex and index buffer, laid out again when one is
// released or added: the others must keep drawing their own triangles.
TEST_F(RenderTest, MeshesKeepTheirShapesWhenAnotherIsReleasedOrAdded) {
    const MeshId bar = renderer_->UploadMesh(MakeBox({6.0f, 0.4f, 0.2f}, Paint(1, 0, 0)));
    const MeshId post = renderer_->UploadMesh(MakeBox({0.4f, 6.0f, 0.2f}, Paint(0, 1, 0)));
    RenderFrame frame = LookingForward();
    frame.lighting.sunDirection = {0.0f, 0.0f, 1.0f};
    const glm::mat4 ahead = glm::translate(glm::mat4(1.0f), {0, 0, 10});
    const int left = kSize.x / 4, middle = kSize.y / 2, above = kSize.y / 4;
    auto red = [](Rgb c) { return c.r > c.g + 60; };
    auto green = [](Rgb c) { return c.g > c.r + 60; };
    frame.items = {{bar, ahead}, {post, ahead}};
    Image image = Draw(frame);
    EXPECT_TRUE(red(At(image, left, middle)));
    EXPECT_TRUE(green(At(image, kSize.x / 2, above)));

    renderer_->ReleaseMesh(bar);
    frame.items = {{post, ahead}};
    image = Draw(frame);
    EXPECT_TRUE(IsSky(At(image, left, middle)));
    EXPECT_TRUE(green(At(image, kSize.x / 2, above)));
    EXPECT_TRUE(green(At(image, kSize.x / 2, kSize.y - above)));

    const MeshId wide = renderer_->UploadMesh(MakeBox({6.0f, 0.4f, 0.2f}, Paint(0, 0, 1)));
    frame.items = {{wide, ahead}, {post, ahead}};
    image = Draw(frame);
    EXPECT_GT(At(image, left, middle).b, 150);
    EXPECT_TRUE(green(At(image, kSize.x / 2, above)));
    renderer_->ReleaseMesh(post);
    renderer_->ReleaseMesh(wide);
}

// A frame's instances go up as rows of texels: copies far down the list, in
// later rows and after the storage grew, each keep their own place and tint.
TEST_F(RenderTest, CopiesFarDownALongListKeepTheirOwnPlaceAndTint) {
    const MeshId box = renderer_->UploadMesh(MakeBox({1.5f, 1.5f, 0.2f}, Tinted(1, 1, 1)));
    RenderFrame frame = LookingForward();
    frame.lighting.sunDirection = {0.0f, 0.0f, 1.0f};
    auto at = [](float x) { return glm::translate(glm::mat4(1.0f), {x, 0, 10}); };
    const int left = kSize.x / 4, right = 3 * kSize.x / 4, middle = kSize.y / 2;
    for (const size_t count : {size_t(150), size_t(700)}) {
        // Behind the camera but the two that show.
        frame.items.assign(count, DrawItem{box, glm::translate(glm::mat4(1.0f), {0, 0, -10})});
        frame.items[count / 2] = {box, at(-1.6f), {0, 1, 0, 1}};
        frame.items[count - 1] = {box, at(1.6f), {1, 0, 0, 1}};
        const Image image = Draw(frame);
        const Rgb l = At(image, left, middle), r = At(image, right, middle);
        EXPECT_GT(l.g, l.r + 60) << count << " copies";
        EXPECT_GT(r.r, r.g + 60) << count << " copies";
        EXPECT_TRUE(IsSky(At(image, kSize.x / 2, middle))) << count << " copies";
    }
    renderer_->ReleaseMesh(box);
}

// A program reads only its link status when it builds: a broken shader must
// still be named, and a link error told apart from a compile error. Started
// and finished later, it says so when finished, once.
TEST_F(RenderTest, AProgramThatDoesNotBuildSaysWhichShaderOrTheLinkFailed) {
    const std::string vertex =
        "#version 300 es\nin vec3 aPos;\nout float vX;\nvoid main() { vX = aPos.x; gl_Position = vec4(aPos, 1.0); }\n";
    const std::string fragment =
        "#version 300 es\nprecision mediump float;\nin float vX;\nout vec4 o;\nvoid main() { o = vec4(vX); }\n";
    const std::string unmatched =
        "#version 300 es\nprecision mediump float;\nin float vY;\nout vec4 o;\nvoid main() { o = vec4(vY); }\n";
    const struct {
        const char* what;
        std::string vertex, fragment;
        std::vector<std::string> logged;  // fragments of the error lines, in order; none when it builds
    } cases[] = {
        {"good", vertex, fragment, {}},
        {"bad vertex", vertex + "nonsense", fragment, {"vertex shader of 'probe' does not compile"}},
        {"bad fragment", vertex, fragment + "nonsense", {"fragment shader of 'probe' does not compile"}},
        {"both bad", "nonsense", "nonsense", {"vertex shader of 'probe'", "fragment shader of 'probe'"}},
        {"unmatched varying", vertex, unmatched, {"program 'probe' does not link"}},
    };
    for (const bool later : {false, true})
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (later ? ", started and finished later" : ", built"));
            ScopedLogCapture capture;
            GlProgram program;
            if (later) {
                program.Start("probe", c.vertex, c.fragment);
                EXPECT_TRUE(capture.Lines().empty());
                EXPECT_FALSE(program.Valid());  // not until it is finished
                EXPECT_EQ(program.Finish(), c.logged.empty());
                EXPECT_EQ(program.Finish(), c.logged.empty());  // the same answer, no second report
            } else {
                EXPECT_EQ(program.Build("probe", c.vertex, c.fragment), c.logged.empty());
            }
            EXPECT_EQ(program.Valid(), c.logged.empty());
            ASSERT_EQ(capture.Lines().size(), c.logged.size());
            for (size_t i = 0; i < c.logged.size(); ++i)
                EXPECT_NE(capture.Lines()[i].text.find(c.logged[i]), std::string::npos) << capture.Lines()[i].text;
        }
}

// A renderer started without waiting for its programs draws its first frame
// all the same: that frame waits for them.
TEST_F(RenderTest, ARendererStartedWithoutWaitingDrawsItsFirstFrame) {
    auto started = Renderer::Start();
    ASSERT_NE(started, nullptr);
    ASSERT_TRUE(started->UseOffscreenTarget(kSize));
    const MeshId box = started->UploadMesh(MakeBox({20, 20, 0.2f}, Paint(1, 1, 1)));
    RenderFrame frame = LookingForward();
    frame.items.push_back({box, glm::translate(glm::mat4(1.0f), {0, 0, 10})});
    frame.ui.push_back(UiItem::Quad({0, 0}, {20, 20}, {0, 1, 0, 1}));
    started->Render(frame, kSize);
    const Image image = started->ReadPixels();
    EXPECT_EQ(At(image, 5, kSize.y - 5).g, 255);
    EXPECT_FALSE(IsSky(At(image, kSize.x / 2, kSize.y / 2)));  // the box
    EXPECT_TRUE(started->FinishPrograms());
}

// A UI text is laid out again only when it changed: each change (the words,
// the size, the place) shows in the very next frame, and going back draws
// exactly what was drawn before.
TEST_F(RenderTest, AUiTextChangedBetweenFramesShowsEachChange) {
    RenderFrame frame = LookingForward();
    auto draw = [&](const std::string& text, float size, glm::vec2 at) {
        frame.ui = {UiItem::Text(at, {160, 60}, text, size, glm::vec4(1.0f), HAlign::Left, VAlign::Bottom)};
        return Draw(frame).rgba;
    };
    const auto first = draw("Wood 12", 30, {10, 100});
    EXPECT_NE(draw("Wood 13", 30, {10, 100}), first);
    EXPECT_NE(draw("Wood 12", 40, {10, 100}), first);
    EXPECT_NE(draw("Wood 12", 30, {10, 160}), first);
    EXPECT_EQ(draw("Wood 12", 30, {10, 100}), first);
    EXPECT_EQ(draw("Wood 12", 30, {10, 100}), first);

    // Texts named by their maker: a new name, or none after one, is a new
    // text, and the picture follows the words whichever way they come.
    auto drawNamed = [&](const std::string& text, uint64_t id) {
        frame.ui = {UiItem::Text({10, 100}, {160, 60}, text, 30, glm::vec4(1.0f), HAlign::Left, VAlign::Bottom)};
        frame.ui[0].textId = id;
        return Draw(frame).rgba;
    };
    const auto thirteen = draw("Wood 13", 30, {10, 100});
    const struct {
        const char* text;
        uint64_t id;
        const std::vector<uint8_t>& picture;
    } steps[] = {{"Wood 12", 1, first}, {"Wood 12", 1, first}, {"Wood 13", 2, thirteen},
                 {"Wood 12", 0, first}, {"Wood 13", 3, thirteen}, {"Wood 12", 0, first}};
    for (const auto& step : steps)
        EXPECT_EQ(drawNamed(step.text, step.id), step.picture) << step.text << " named " << step.id;
}

// A name label keeps its words while the camera resizes and moves it: the
// renderer reuses the words' layout, and must draw them as a renderer that
// lays them out afresh at the new size and place does.
TEST_F(RenderTest, ALabelResizedAndMovedBetweenFramesDrawsAsIfLaidOutAfresh) {
    RenderFrame frame = LookingForward();
    WorldLabel label;
    label.position = {1.0f, -1.0f, 10.0f};
    label.text = "Wood <b>12</b>\nAx";
    label.size = 40.0f;
    label.colour = {1.0f, 0.0f, 0.0f, 1.0f};
    label.alwaysOnTop = true;
    frame.labels = {label};
    Draw(frame);
    frame.labels[0].size = 23.0f;
    frame.labels[0].position = {-1.3f, 0.7f, 9.0f};
    const Image reused = Draw(frame);

    auto fresh = Renderer::Create();
    ASSERT_NE(fresh, nullptr);
    ASSERT_TRUE(fresh->UseOffscreenTarget(kSize));
    fresh->Render(frame, kSize);
    const Image afresh = fresh->ReadPixels();
    auto isRed = [](Rgb c) { return c.r > 200 && c.g < 80 && c.b < 80; };
    EXPECT_GT(Count(afresh, {0, 0}, kSize, isRed), 40);
    EXPECT_EQ(reused.rgba, afresh.rgba);
}

// Each renderer keeps what it set on the context from one frame to the next;
// one that another has drawn with since must not rely on that: each frame
// of two renderers taking turns draws as that renderer's frame alone does.
// A renderer keeps the island's faces from frame to frame and sends only the
// chunks an edit re-meshed; after every kind of edit it must draw what a
// renderer seeing the world for the first time draws.
TEST_F(RenderTest, BlockEditsBetweenFramesDrawAsTheWorldLaidOutAfresh) {
    auto fresh = Renderer::Create();
    ASSERT_NE(fresh, nullptr);
    ASSERT_TRUE(fresh->UseOffscreenTarget(kSize));

    // A slab over six chunks: grass on stone, a gold vein hidden inside, and
    // a see-through lump in front.
    BlockWorldMesh world, veil;
    for (int z = 2; z < 30; ++z)
        for (int x = -20; x < 21; ++x)
            for (int y = -4; y < 0; ++y) world.SetBlock({x, y, z}, y == -1 ? block::Grass : block::Stone);
    for (int x = -10; x < 10; ++x) world.SetBlock({x, -3, 12}, block::Gold);
    for (int x = -1; x <= 1; ++x)
        for (int y = 0; y <= 1; ++y) veil.SetBlock({x, y, 6}, block::Ice);
    RenderFrame frame;
    frame.camera.position = {0.5f, 9.0f, -4.0f};
    frame.camera.rotation = glm::quatLookAtLH(glm::normalize(glm::vec3(0.0f, -0.6f, 1.0f)), glm::vec3(0, 1, 0));
    frame.blocks = &world;
    frame.seeThroughBlocks = &veil;
    BlockWorldMesh nothing;

    const struct {
        const char* edit;
        std::function<void()> apply;
    } edits[] = {
        {"nothing", [] {}},
        {"one block broken, its chunk bares a few faces",
         [&] { world.ClearBlock({3, -1, 8}); }},
        {"a pit dug, more faces than the chunk has room for",
         [&] {
             for (int x = 4; x < 10; ++x)
                 for (int z = 4; z < 10; ++z)
                     for (int y = -3; y < 0; ++y) world.ClearBlock({x, y, z});
         }},
        {"the gold vein bared by hiding the blocks above it",
         [&] {
             for (int x = -10; x < 10; ++x) world.SetVisible({x, -1, 12}, false), world.SetVisible({x, -2, 12}, false);
         }},
        {"the vein covered again", [&] {
             for (int x = -10; x < 10; ++x) world.SetVisible({x, -1, 12}, true), world.SetVisible({x, -2, 12}, true);
         }},
        {"a chunk emptied", [&] {
             for (int z = 16; z < 30; ++z)
                 for (int x = 16; x < 21; ++x)
                     for (int y = -4; y < 0; ++y) world.ClearBlock({x, y, z});
         }},
        {"a block in a chunk of its own", [&] { world.SetBlock({2, 3, 10}, block::Wood); }},
        {"a kind the chunk had none of", [&] { world.SetBlock({-18, -1, 20}, block::Sapphire); }},
        {"a see-through block broken", [&] { veil.ClearBlock({0, 1, 6}); }},
        {"the emptied chunk filled again", [&] {
             for (int x = 16; x < 21; ++x) world.SetBlock({x, -1, 20}, block::Sand);
         }},
    };
    for (const auto& e : edits) {
        e.apply();
        const Image kept = Draw(frame);
        const FrameStats keptStats = renderer_->LastFrameStats();
        // The other renderer meets an empty world in between: it lays both
        // worlds out afresh.
        RenderFrame blank = frame;
        blank.blocks = blank.seeThroughBlocks = &nothing;
        fresh->Render(blank, kSize);
        fresh->Render(frame, kSize);
        EXPECT_EQ(kept.rgba, fresh->ReadPixels().rgba) << e.edit;
        EXPECT_EQ(keptStats.triangles, fresh->LastFrameStats().triangles) << e.edit;
        EXPECT_EQ(keptStats.drawCalls, fresh->LastFrameStats().drawCalls) << e.edit;
    }
}

// UI images of two textures, drawn in runs by texture where that changes no
// pixel: where they overlap, the later one is still on top.
TEST_F(RenderTest, UiImagesShareDrawsOnlyWhereNothingBetweenThemOverlaps) {
    auto solid = [&](uint8_t r, uint8_t g, uint8_t b) {
        Image image;
        image.width = image.height = 2;
        for (int i = 0; i < 4; ++i) image.rgba.insert(image.rgba.end(), {r, g, b, 255});
        return renderer_->UploadTexture(image, false);
    };
    const TextureId red = solid(255, 0, 0), blue = solid(0, 0, 255);
    auto image = [](glm::vec2 at, TextureId texture, float degrees = 0.0f) {
        UiItem item = UiItem::Quad(at, {30, 30}, glm::vec4(1.0f), texture);
        item.rotationDegrees = degrees;
        return item;
    };
    RenderFrame frame = LookingForward();
    auto draw = [&](std::vector<UiItem> items) {
        frame.ui = {UiItem::Quad({0, 0}, glm::vec2(kSize), {0.5f, 0.5f, 0.5f, 1.0f})};
        frame.ui.insert(frame.ui.end(), items.begin(), items.end());
        return Draw(frame);
    };
    auto colour = [](const Image& picture, int x, int y) {  // y from the bottom, as the UI's
        const Rgb c = At(picture, x, kSize.y - 1 - y);
        return c.r > 200 && c.b < 50 ? 'r' : c.b > 200 && c.r < 50 ? 'b' : '?';
    };

    // Apart, alternating images draw as few calls as the same images sorted.
    const Image apart = draw({image({10, 10}, red), image({50, 10}, blue), image({90, 10}, red),
                              image({130, 10}, blue)});
    const int apartCalls = renderer_->LastFrameStats().drawCalls;
    EXPECT_EQ((std::string{colour(apart, 25, 25), colour(apart, 65, 25), colour(apart, 105, 25),
                           colour(apart, 145, 25)}),
              "rbrb");
    draw({image({10, 10}, red), image({90, 10}, red), image({50, 10}, blue), image({130, 10}, blue)});
    EXPECT_EQ(apartCalls, renderer_->LastFrameStats().drawCalls);

    const struct {
        const char* what;
        std::vector<UiItem> items;
        glm::ivec2 pixel;
        char shows;
    } overlapping[] = {
        {"a red over the blue that covers an earlier red",
         {image({10, 60}, red), image({25, 60}, blue), image({40, 60}, red)}, {47, 75}, 'r'},
        {"the blue over the first red", {image({10, 60}, red), image({25, 60}, blue), image({40, 60}, red)},
         {32, 75}, 'b'},
        {"a turned red reaching over the blue beside it",
         {image({140, 200}, red), image({44, 110}, blue), image({10, 110}, red, 45.0f)}, {45, 125}, 'r'},
    };
    for (const auto& c : overlapping)
        EXPECT_EQ(colour(draw(c.items), c.pixel.x, c.pixel.y), c.shows) << c.what;
    renderer_->ReleaseTexture(red);
    renderer_->ReleaseTexture(blue);
}

TEST_F(RenderTest, RenderersTakingTurnsOnOneContextEachDrawAsAlone) {
    auto other = Renderer::Create();
    ASSERT_NE(other, nullptr);
    constexpr glm::ivec2 kOtherSize{96, 160};
    ASSERT_TRUE(other->UseOffscreenTarget(kOtherSize));

    BlockWorldMesh world;
    for (int x = -3; x <= 3; ++x) world.SetBlock({x, -2, 7}, block::Stone);
    RenderFrame mine = LookingForward();
    mine.blocks = &world;
    const MeshId box = renderer_->UploadMesh(MakeBox(glm::vec3(0.5f), Paint(0, 1, 0)));
    mine.items.push_back({box, glm::translate(glm::mat4(1.0f), {-1, 0, 6})});
    mine.items.push_back({box, glm::translate(glm::mat4(1.0f), {1, 0, 6}), {1, 1, 1, 0.5f}, {}, true});

    // Another look altogether: sea, shadows, particles and a UI quad.
    RenderFrame theirs = LookingForward();
    theirs.camera.position = {0.0f, 3.0f, 0.0f};
    theirs.sea.enabled = true;
    theirs.shadows.push_back({{0.0f, 0.0f, 6.0f}, 1.0f, 0.8f});
    theirs.particles.push_back({{0.0f, 2.0f, 6.0f}, 0.5f, {1.0f, 1.0f, 0.0f, 0.7f}, true});
    theirs.ui.push_back(UiItem::Quad({10, 10}, {30, 30}, {1.0f, 0.0f, 1.0f, 1.0f}));

    const Image mineAlone = Draw(mine);
    other->Render(theirs, kOtherSize);
    const Image theirsAlone = other->ReadPixels();
    for (int turn = 0; turn < 2; ++turn) {
        EXPECT_EQ(Draw(mine).rgba, mineAlone.rgba) << "turn " << turn;
        other->Render(theirs, kOtherSize);
        EXPECT_EQ(other->ReadPixels().rgba, theirsAlone.rgba) << "turn " << turn;
    }
    renderer_->ReleaseMesh(box);
}

// Glyphs warmed between frames reach the GPU as the rows they went to; a
// text that then uses them draws as a renderer rasterising them on demand does.
TEST_F(RenderTest, TextsOfGlyphsWarmedBetweenFramesDrawAsIfRasterisedOnDemand) {
    auto warmed = Renderer::Create();
    ASSERT_NE(warmed, nullptr);
    ASSERT_TRUE(warmed->UseOffscreenTarget(kSize));
    if (!warmed->TextFont().IsLoaded()) GTEST_SKIP() << "no font installed";
    RenderFrame frame = LookingForward();
    auto show = [&](Renderer& r, const std::string& text) {
        frame.ui = {UiItem::Text({10, 100}, {160, 60}, text, 30, glm::vec4(1.0f), HAlign::Left, VAlign::Bottom)};
        r.Render(frame, kSize);
        return r.ReadPixels().rgba;
    };
    show(*warmed, "Wood");
    const glm::ivec2 atlas = warmed->TextFont().AtlasSize();
    // The queue starts with digits and letters: these come from its first and second twenties.
    for (const std::string text : {"0123 ABCDEFGHIJ", "KLMNOPQRSTUVW"}) {
        ASSERT_EQ(warmed->TextFont().WarmSome(20), 20);
        ASSERT_EQ(warmed->TextFont().AtlasSize(), atlas) << "grown: the whole atlas would be sent";
        const auto drawn = show(*warmed, text);
        auto fresh = Renderer::Create();
        ASSERT_NE(fresh, nullptr);
        ASSERT_TRUE(fresh->UseOffscreenTarget(kSize));
        EXPECT_EQ(drawn, show(*fresh, text)) << text;
    }
}

}  // namespace
}  // namespace isle::render
