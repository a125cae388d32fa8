/*
 * Builds a small block world once, then describes a full frame of it on request. The constructor
 * uploads the meshes and textures through the renderer and fills the world; after that Fill only
 * reads them, turning a time, a viewport and a view number into draw items, shadows, labels,
 * particles and HUD entries. No animation state is kept between calls: whatever moves is computed
 * from the time, and variation comes from a hash of fixed integers, so equal arguments over an
 * unedited world give an equal frame. Props and figures take their height from the blocks beneath
 * them, so the world must be built before a frame is filled.
 */
#include "platform/render/DemoScene.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/ext/matrix_transform.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/trigonometric.hpp>

namespace isle::render {
namespace {

// Maps two integers to a repeatable value from 0 to 1, both ends included. The casts to unsigned
// make negative coordinates wrap in a defined way. Callers that need several unrelated values for
// one index pass a different constant as z.
float Hash(int x, int z) {
    uint32_t h = uint32_t(x) * 73856093u ^ uint32_t(z) * 19349663u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return float(h & 0xFFFFu) / 65535.0f;
}

// Smooth value noise on a lattice of `cell` blocks.
float Noise(float x, float z, float cell) {
    const float fx = x / cell, fz = z / cell;
    // Floor, not a plain cast, keeps the noise continuous below zero: x = -1 with cell 6 gives fx
    // = -0.167, so ix = -1 and tx = 0.833, where truncation would give cell 0 and a negative
    // fraction.
    const int ix = int(std::floor(fx)), iz = int(std::floor(fz));
    const float tx = fx - float(ix), tz = fz - float(iz);
    // These weights have zero slope at 0 and 1, so no crease shows along the lattice lines.
    const float sx = tx * tx * (3 - 2 * tx), sz = tz * tz * (3 - 2 * tz);
    const float a = Hash(ix, iz), b = Hash(ix + 1, iz), c = Hash(ix, iz + 1), d = Hash(ix + 1, iz + 1);
    // Blends along x on both lattice rows, then between the rows along z. The weights stay within
    // 0 to 1, so the result never leaves the range of the four corner hashes.
    return (a + (b - a) * sx) + ((c + (d - c) * sx) - (a + (b - a) * sx)) * sz;
}

// Makes a white image whose alpha carries the shape, so the tint given when drawing sets its
// colour. An inner radius of 0 gives a full disc; above 0 it cuts a hole of that fraction of the
// radius.
Image MakeDisc(int size, float inner) {
    Image image;
    image.width = image.height = size;
    image.name = "demo disc";
    image.rgba.resize(size_t(size * size * 4));
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Samples at pixel centres and maps them to -1..1, which keeps the shape symmetric.
            const float dx = (float(x) + 0.5f) / float(size) * 2 - 1, dy = (float(y) + 0.5f) / float(size) * 2 - 1;
            const float r = std::sqrt(dx * dx + dy * dy);
            // (1 - r) * size / 2 is the distance to the rim in pixels, so alpha ramps over one
            // pixel and is 0 in the corners, where r exceeds 1. With size 128 and inner 0.86 the
            // ring is about 0.14 * 64 = 9 pixels wide.
            float a = std::clamp((1.0f - r) * float(size) * 0.5f, 0.0f, 1.0f);
            if (inner > 0) a *= std::clamp((r - inner) * float(size) * 0.5f, 0.0f, 1.0f);
            uint8_t* p = &image.rgba[size_t((y * size + x) * 4)];
            p[0] = p[1] = p[2] = 255;
            p[3] = uint8_t(a * 255.0f);
        }
    return image;
}

// The position is a ground point: its y component is the world z.
struct Player {
    const char* name;
    glm::vec3 colour;
    glm::vec2 position;
    float heading;  // degrees
};

// The order matters: Fill takes entry 0 as the player the camera follows and entry 6 as the
// scorer, and loops over exactly eight entries.
constexpr Player kPlayers[8] = {
    {"You", {0.25f, 0.55f, 1.00f}, {0.5f, -3.5f}, 10},
    {"Marta", {1.00f, 0.30f, 0.30f}, {-5.5f, 2.5f}, 60},
    {"Олег", {0.35f, 0.85f, 0.35f}, {5.5f, 4.0f}, -120},
    {"小明", {1.00f, 0.80f, 0.20f}, {-2.0f, 8.5f}, 170},
    {"さくら", {0.95f, 0.45f, 0.85f}, {4.5f, 7.0f}, -70},
    {"민준", {0.60f, 0.40f, 1.00f}, {-3.5f, 1.5f}, 95},
    {"Lucas", {1.00f, 0.55f, 0.15f}, {2.5f, 12.5f}, 200},
    {"Ана", {0.20f, 0.85f, 0.85f}, {-1.5f, 16.5f}, 30},
};

}  // namespace

// Scans the column downwards so that the highest block wins, and adds 1 because a block in cell y
// ends at y + 1: plain ground with its top block at y = 0 gives 1. The island's hills reach y = 4
// at most, well under the starting height of 8. A column with no block in the range gives 0.
float DemoScene::Ground(float x, float z) const {
    const glm::ivec2 c(int(std::floor(x)), int(std::floor(z)));
    for (int y = 8; y >= -3; --y)
        if (world_.GetBlock({c.x, y, c.y})) return float(y + 1);
    return 0.0f;
}

DemoScene::DemoScene(Renderer& renderer) : renderer_(renderer) {
    character_ = Upload(MakeCharacter());
    bear_ = Upload(MakeBear());
    bee_ = Upload(MakeBee());
    bird_ = Upload(MakeBird());
    tree_ = Upload(MakeTree());
    crate_ = Upload(MakeCrate());
    anvil_ = Upload(MakeAnvil());
    arrow_ = Upload(MakeArrow());
    ghostBlock_ = renderer_.UploadMesh(MakeBox(glm::vec3(1.0f), Tinted(1, 1, 1)));
    disc_ = renderer_.UploadTexture(MakeDisc(128, 0.0f));
    ring_ = renderer_.UploadTexture(MakeDisc(128, 0.86f));
    BuildIsland();
}

// Uploads each mesh once and then resolves every part's mesh index to an id, so parts that name
// the same mesh share one upload. The result has one id per part, in part order, which AddFigure
// relies on.
DemoScene::UploadedFigure DemoScene::Upload(FigureBlueprint blueprint) {
    UploadedFigure f;
    std::vector<MeshId> meshes;
    for (const MeshData& m : blueprint.meshes) meshes.push_back(renderer_.UploadMesh(m));
    for (const FigurePart& part : blueprint.parts) f.partMeshes.push_back(meshes[size_t(part.mesh)]);
    // Moved last, because both loops above still read the blueprint.
    f.blueprint = std::move(blueprint);
    return f;
}

void DemoScene::BuildIsland() {
    using namespace block;
    // The main island: a wobbly disc of grass over dirt and stone with a hill.
    for (int z = -22; z <= 24; ++z)
        for (int x = -20; x <= 20; ++x) {
            // The island is centred on z = 2, hence the shift.
            const float fx = float(x), fz = float(z) - 2.0f;
            // Noise of 0 to 1 becomes a radius of 8.5 to 18.5. The offset of 100 samples a
            // different area from the hill noise, so coast and hills don't follow each other.
            const float radius = 13.5f + 5.0f * (Noise(fx + 100, fz, 6.0f) - 0.5f) * 2.0f;
            // The factors squeeze the outline in x and stretch it in z. At the largest radius it
            // reaches about 17.6 in x and 20.7 in z from the centre, which the loop bounds cover;
            // widen them if the radius grows.
            const float d = std::sqrt(fx * fx * 1.1f + fz * fz * 0.8f);
            if (d > radius) continue;
            const bool beach = d > radius - 1.6f;
            int height = 0;
            // Above 0.55 the noise turns into steps: 0.7 gives 1 + int(1.05) = 2 blocks, 0.84
            // gives 3, and the maximum of 1 gives 4.
            const float hill = Noise(fx, fz + 50, 7.0f);
            // Hills only away from the middle, which stays a flat arena.
            if (!beach && hill > 0.55f && d < radius - 3 && d > 8.0f) height = 1 + int((hill - 0.55f) * 7.0f);
            world_.SetBlock({x, -2, z}, Stone);
            world_.SetBlock({x, -1, z}, beach ? Sand : Dirt);
            world_.SetBlock({x, 0, z}, beach ? Sand : Grass);
            // Only the top block of a hill is Snow or Grass, the rest is Stone: a height of 3
            // gives Stone, Stone, Snow. The loop does nothing at height 0.
            for (int y = 1; y <= height; ++y)
                world_.SetBlock({x, y, z}, y == height ? (height >= 3 ? Snow : Grass) : Stone);
        }
    // A sandy islet to the east with cacti and sandstone, and a stony one to the west with ores.
    for (int z = -6; z <= 6; ++z)
        for (int x = -6; x <= 6; ++x) {
            // The noise adds 0 to 2 to the distance, so the shore wanders between 4 and 6 cells
            // from the centre. Both islets use this one test and so share an outline.
            const float d = std::sqrt(float(x * x + z * z)) + 2.0f * Noise(float(x), float(z), 3.0f);
            if (d > 6.0f) continue;
            world_.SetBlock({x + 24, -2, z + 4}, Sandstone);
            world_.SetBlock({x + 24, -1, z + 4}, Sandstone);
            world_.SetBlock({x + 24, 0, z + 4}, Sand);
            world_.SetBlock({x - 25, -2, z + 10}, Stone);
            world_.SetBlock({x - 25, -1, z + 10}, Stone);
            world_.SetBlock({x - 25, 0, z + 10}, Hash(x, z) > 0.8f ? Dirt : Stone);
        }
    // The cacti and the blocks set below for the islets lie less than 4 cells from their islet's
    // centre, so the wandering shore can't leave them without ground.
    for (glm::ivec3 c : {glm::ivec3(22, 1, 3), glm::ivec3(26, 1, 6), glm::ivec3(25, 1, 1)}) {
        world_.SetBlock(c, Cactus);
        world_.SetBlock(c + glm::ivec3(0, 1, 0), Cactus);
    }
    world_.SetBlock({23, 1, 7}, Sandstone);
    world_.SetBlock({24, 1, 7}, Sandstone);
    world_.SetBlock({24, 2, 7}, Fruit);
    world_.SetBlock({-25, 1, 10}, Gold);
    world_.SetBlock({-24, 1, 11}, Diam);
    world_.SetBlock({-26, 1, 9}, Sapphire);
    world_.SetBlock({-26, 1, 11}, Stone);
    world_.SetBlock({-26, 2, 11}, Gold);
    // Bridges of placed blocks across the gaps, one still being built.
    for (int x = 12; x <= 18; ++x) world_.SetBlock({x, 0, 4}, x % 2 ? Wood : WoodWhite);
    for (int x = -19; x >= -23; --x) world_.SetBlock({x, 0, 9}, x > -21 ? WoodSavana : Wood);
    // Resource blocks around the main island.
    world_.SetBlock({3, 1, 2}, Gold);
    world_.SetBlock({-3, 1, -1}, Diam);
    world_.SetBlock({-4, 1, -1}, Stone);
    world_.SetBlock({6, 1, 10}, Sapphire);
    world_.SetBlock({-1, 1, 5}, Wood);
    world_.SetBlock({-1, 2, 5}, Wood);
    world_.SetBlock({0, 1, 5}, WoodWhite);
    world_.SetBlock({8, 1, -6}, Fruit);
}

// Adds one draw item per part. Parts whose names match none of the tests stay at rest, and a phase
// and flap of 0 leave the whole figure still, which is how props are drawn.
void DemoScene::AddFigure(RenderFrame& frame, const UploadedFigure& figure, const glm::mat4& model, glm::vec4 tint,
                          float walkPhase, float flap) const {
    const float swing = std::sin(walkPhase) * glm::radians(32.0f);
    for (size_t i = 0; i < figure.blueprint.parts.size(); ++i) {
        const FigurePart& part = figure.blueprint.parts[i];
        // Moving to the pivot before rotating makes each limb turn about its joint instead of the
        // figure's origin.
        glm::mat4 m = glm::translate(model, part.pivot);
        const std::string& n = part.name;
        // Of the four-legged names, leg.fr and leg.bl swing together while leg.fl and leg.br go
        // the other way; an arm swings against the leg of its own side.
        if (n == "leg.left" || n == "leg.fr" || n == "leg.bl") m = glm::rotate(m, swing, {1, 0, 0});
        if (n == "leg.right" || n == "leg.fl" || n == "leg.br") m = glm::rotate(m, -swing, {1, 0, 0});
        if (n == "arm.left") m = glm::rotate(m, -swing, {1, 0, 0});
        if (n == "arm.right") m = glm::rotate(m, swing, {1, 0, 0});
        if (n == "wing.left") m = glm::rotate(m, flap, {0, 0, 1});
        // The right wing is the left one turned half round, so both flap alike.
        if (n == "wing.right") m = glm::rotate(glm::rotate(m, glm::pi<float>(), {0, 1, 0}), flap, {0, 0, 1});
        DrawItem item;
        item.mesh = figure.partMeshes[i];
        item.model = m;
        item.tint = tint;
        frame.items.push_back(item);
    }
}

void DemoScene::Fill(RenderFrame& frame, float time, glm::ivec2 viewport, int view) {
    // Drops whatever the caller's frame held, so one frame object can be refilled without items
    // piling up.
    frame = RenderFrame{};
    frame.time = time;
    // The frame holds only a pointer to the world, so the scene must outlive any use of the frame.
    frame.blocks = &world_;

    // Third-person camera behind and above the player, looking along +z.
    const glm::vec3 player(kPlayers[0].position.x, Ground(kPlayers[0].position.x, kPlayers[0].position.y),
                           kPlayers[0].position.y);
    const glm::vec3 eye = player + glm::vec3(0.0f, 12.0f, -11.5f);
    // From the eye to this point is 12 down and 18.5 forward, a downward pitch of about 33
    // degrees.
    const glm::vec3 target = player + glm::vec3(0.0f, 0.0f, 7.0f);
    frame.camera.position = eye;
    frame.camera.rotation = glm::quatLookAtLH(glm::normalize(target - eye), glm::vec3(0, 1, 0));
    if (view == 1) {
        frame.camera.position = {6.0f, 9.0f, 26.0f};
        frame.camera.rotation =
            glm::quatLookAtLH(glm::normalize(glm::vec3(-1.0f, 1.0f, 4.0f) - frame.camera.position), glm::vec3(0, 1, 0));
    }
    frame.camera.fovYDegrees = 62.0f;

    // Trees and props.
    const glm::vec3 trees[] = {{-7.5f, 1, 6.5f}, {9.5f, 1, 7.5f}, {-4.5f, 1, 14.5f}, {4.5f, 1, 17.5f},
                               {-11.5f, 1, -1.5f}, {10.5f, 1, -5.5f}, {0.5f, 1, 21.0f}};
    int index = 0;
    for (glm::vec3 p : trees) {
        // Replaces the height written in the table, so trees follow the terrain if it changes.
        p.y = Ground(p.x, p.z);
        const float shade = 0.9f + 0.2f * Hash(index++, 3);
        AddFigure(frame, tree_, glm::translate(glm::mat4(1.0f), p), glm::vec4(shade, shade, shade, 1), 0, 0);
        frame.shadows.push_back({p, 1.6f, 0.35f});
    }
    for (glm::vec3 p : {glm::vec3(-6.5f, 0, -6.0f), glm::vec3(3.5f, 0, 9.0f), glm::vec3(11.5f, 0, 11.0f)}) {
        // The crate's origin is raised by 0.45, and the shadow below takes the same amount off
        // again to lie on the ground; change both together.
        p.y = Ground(p.x, p.z) + 0.45f;
        AddFigure(frame, crate_, glm::rotate(glm::translate(glm::mat4(1.0f), p), p.x * 0.3f, {0, 1, 0}), glm::vec4(1), 0, 0);
        frame.shadows.push_back({p - glm::vec3(0, 0.45f, 0), 0.7f, 0.4f});
    }
    const glm::vec3 anvilPos(4.5f, Ground(4.5f, 3.0f), 3.0f);
    AddFigure(frame, anvil_, glm::rotate(glm::translate(glm::mat4(1.0f), anvilPos), 0.5f, {0, 1, 0}), glm::vec4(1), 0, 0);
    frame.shadows.push_back({anvilPos, 0.6f, 0.4f});

    // The eight players, walking on the spot with their names overhead.
    for (int i = 0; i < 8; ++i) {
        const Player& pl = kPlayers[i];
        // Uses the same phase as the limbs, so the body is highest when the legs are furthest
        // apart. Adding the index keeps the players out of step.
        const float bob = std::abs(std::sin(time * 8.0f + float(i))) * 0.05f;
        const float ground = Ground(pl.position.x, pl.position.y);
        const glm::vec3 feet(pl.position.x, ground + bob, pl.position.y);
        glm::mat4 model = glm::translate(glm::mat4(1.0f), feet);
        model = glm::rotate(model, glm::radians(pl.heading), {0, 1, 0});
        AddFigure(frame, character_, model, glm::vec4(pl.colour, 1.0f), time * 8.0f + float(i), 0);
        // Uses the ground height without the bob, so the shadow stays put while the figure
        // bounces.
        frame.shadows.push_back({{feet.x, ground, feet.z}, 0.55f, 0.55f});
        WorldLabel label;
        label.position = feet + glm::vec3(0, 1.95f, 0);
        label.text = i == 0 ? "<b>You</b>" : pl.name;
        // Scales with the viewport height: 30 at 1280 pixels, 63 at 2688.
        label.size = 30.0f * float(viewport.y) / 1280.0f;
        label.colour = i == 0 ? glm::vec4(1.0f, 0.95f, 0.4f, 1.0f) : glm::vec4(1.0f);
        frame.labels.push_back(label);
    }

    // Wildlife: a bear ambling, bees at the hive tree, birds circling.
    const glm::vec3 bearPos(-9.0f, Ground(-9.0f, 15.0f), 15.0f);
    AddFigure(frame, bear_, glm::rotate(glm::translate(glm::mat4(1.0f), bearPos), 2.3f, {0, 1, 0}), glm::vec4(1),
              time * 4.0f, 0);
    frame.shadows.push_back({bearPos, 1.0f, 0.5f});
    for (int i = 0; i < 3; ++i) {
        // 2.1 is close to a third of a turn, which spreads the three bees evenly round the circle.
        const float a = time * 2.0f + float(i) * 2.1f;
        const glm::vec3 p = glm::vec3(9.5f, Ground(9.5f, 7.5f) + 2.2f, 7.5f) + glm::vec3(std::cos(a) * 1.6f, std::sin(a * 2.0f) * 0.3f, std::sin(a) * 1.6f);
        // Turning by -a points the figure's +z axis along its path: at a = 0 the bee is on the +x
        // side and moving towards +z. The birds use the same rule.
        AddFigure(frame, bee_, glm::rotate(glm::translate(glm::mat4(1.0f), p), -a, {0, 1, 0}), glm::vec4(1), 0,
                  std::sin(time * 40.0f + float(i)) * 0.6f);
    }
    for (int i = 0; i < 2; ++i) {
        const float a = time * 0.6f + float(i) * 3.14f;
        const glm::vec3 p(std::cos(a) * 10.0f, 7.0f + float(i), 8.0f + std::sin(a) * 10.0f);
        AddFigure(frame, bird_, glm::rotate(glm::translate(glm::mat4(1.0f), p), -a, {0, 1, 0}), glm::vec4(1), 0,
                  std::sin(time * 9.0f + float(i)) * 0.7f);
    }
    // An arrow in flight between two players.
    {
        const glm::vec3 p(-3.0f, Ground(-3.0f, 5.0f) + 1.3f, 5.0f);
        glm::mat4 m = glm::rotate(glm::translate(glm::mat4(1.0f), p), glm::radians(35.0f), {0, 1, 0});
        AddFigure(frame, arrow_, glm::rotate(m, glm::radians(-8.0f), {1, 0, 0}), glm::vec4(1), 0, 0);
    }
    // Where the next bridge block will go: a translucent preview.
    DrawItem ghost;
    ghost.mesh = ghostBlock_;
    ghost.model = glm::translate(glm::mat4(1.0f), glm::vec3(-23.5f, 0.5f, 9.5f));
    ghost.tint = {1.0f, 1.0f, 1.0f, 0.45f};
    ghost.transparent = true;
    frame.items.push_back(ghost);

    // Sparks at the anvil, dust at the player's feet.
    for (int i = 0; i < 24; ++i) {
        // The age of a spark, running from 0 to 1 every 0.67 seconds; the hash staggers the
        // starts.
        const float t = std::fmod(time * 1.5f + Hash(i, 7), 1.0f);
        const float a = Hash(i, 11) * 6.28f;
        Particle p;
        // Height follows an arc that peaks about 1.06 above the anvil's base near t = 0.43 and
        // ends at 0.6.
        p.position = anvilPos + glm::vec3(std::cos(a) * t * 0.9f, 0.8f + t * 1.2f - t * t * 1.4f, std::sin(a) * t * 0.9f);
        p.size = 0.09f;
        // Alpha reaches 0 as t nears 1, which hides the jump back to the start; the dust below
        // fades for the same reason.
        p.colour = {1.0f, 0.75f - 0.4f * t, 0.2f, 1.0f - t};
        p.square = true;
        frame.particles.push_back(p);
    }
    for (int i = 0; i < 10; ++i) {
        const float t = std::fmod(time + Hash(i, 5), 1.0f);
        Particle p;
        p.position = glm::vec3(player.x + (Hash(i, 9) - 0.5f) * 0.8f, player.y + 0.05f + t * 0.4f, player.z - 0.3f - t * 0.5f);
        p.size = 0.25f + t * 0.3f;
        p.colour = {0.9f, 0.85f, 0.75f, 0.5f * (1.0f - t)};
        frame.particles.push_back(p);
    }
    // A floating score label.
    WorldLabel plus;
    const glm::vec2 scorer = kPlayers[6].position;
    plus.position = glm::vec3(scorer.x, Ground(scorer.x, scorer.y) + 2.9f + std::fmod(time, 1.0f) * 0.5f, scorer.y);
    plus.text = "<b>+1 Kill</b>";
    plus.size = 0.8f;
    plus.sizing = LabelSizing::WorldUnits;
    plus.colour = {1.0f, 0.85f, 0.2f, 1.0f};
    plus.outline = {0.45f, 0.15f, 0.0f, 0.9f};
    frame.labels.push_back(plus);

    // HUD, laid out against the reference 1248 x 2688 and scaled by height.
    const float s = float(viewport.y) / 2688.0f;
    const glm::vec2 v(viewport);
    auto& ui = frame.ui;
    ui.push_back(UiItem::Quad({v.x * 0.5f - 260 * s, v.y - 200 * s}, {520 * s, 130 * s}, {0.05f, 0.10f, 0.20f, 0.55f}));
    UiItem alive = UiItem::Text({v.x * 0.5f - 260 * s, v.y - 200 * s}, {520 * s, 130 * s}, "<b>7/8</b> alive", 80 * s,
                                glm::vec4(1.0f), HAlign::Center, VAlign::Middle);
    ui.push_back(alive);
    UiItem feed = UiItem::Text({40 * s, v.y - 420 * s}, {900 * s, 180 * s},
                               "<b>Marta</b> fell down!\n<b>小明</b> pushed <b>민준</b>", 64 * s,
                               {1.0f, 1.0f, 1.0f, 0.95f}, HAlign::Left, VAlign::Top);
    feed.outline = {0.0f, 0.0f, 0.0f, 0.7f};
    ui.push_back(feed);
    // Left stick (lower-left origin: small y is the bottom of the screen).
    const glm::vec2 stick(300 * s, 420 * s);
    ui.push_back(UiItem::Quad(stick - glm::vec2(220 * s), glm::vec2(440 * s), {1.0f, 1.0f, 1.0f, 0.25f}, disc_));
    ui.push_back(UiItem::Quad(stick - glm::vec2(220 * s), glm::vec2(440 * s), {1.0f, 1.0f, 1.0f, 0.7f}, ring_));
    // The knob's centre circles at 90 and its radius is 95, so it reaches 185 and stays inside the
    // stick's radius of 220.
    const glm::vec2 knob = stick + glm::vec2(std::cos(time) * 90 * s, std::sin(time) * 90 * s);
    ui.push_back(UiItem::Quad(knob - glm::vec2(95 * s), glm::vec2(190 * s), {1.0f, 1.0f, 1.0f, 0.85f}, disc_));
    // Action buttons on the right.
    const glm::vec2 fire(v.x - 260 * s, 420 * s);
    ui.push_back(UiItem::Quad(fire - glm::vec2(170 * s), glm::vec2(340 * s), {0.95f, 0.35f, 0.25f, 0.9f}, disc_));
    ui.push_back(UiItem::Text(fire - glm::vec2(170 * s), glm::vec2(340 * s), "<b>PUSH</b>", 70 * s, glm::vec4(1),
                              HAlign::Center, VAlign::Middle));
    // The two button centres are about 311 apart at scale 1, more than their radii of 170 and 120
    // together, so the discs don't overlap.
    const glm::vec2 build(v.x - 520 * s, 250 * s);
    ui.push_back(UiItem::Quad(build - glm::vec2(120 * s), glm::vec2(240 * s), {0.30f, 0.75f, 0.35f, 0.9f}, disc_));
    UiItem cube = UiItem::Quad(build - glm::vec2(50 * s), glm::vec2(100 * s), {0.75f, 0.52f, 0.30f, 1.0f});
    cube.rotationDegrees = 45.0f;
    ui.push_back(cube);
    ui.push_back(UiItem::Text(build + glm::vec2(40 * s, -120 * s), glm::vec2(100 * s, 60 * s), "<b>12</b>", 56 * s,
                              glm::vec4(1), HAlign::Left, VAlign::Bottom));
}

}  // namespace isle::render
