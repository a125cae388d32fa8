// Every text the game shows, on every screen, held to the contrast a reader
// needs: a text on a button or panel against that panel's own pixels (as the
// renderer's bridge tints and greys them), a text over the open world against
// its outline, since the world behind it may be snow or sea or sky.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../flow/GameFixture.h"
#include "bots/Bot.h"
#include "characters/Character.h"
#include "characters/Player.h"
#include "combat/BowController.h"
#include "combat/MenuAnvil.h"
#include "gathering/Inventory.h"
#include "platform/content/Image.h"
#include "platform/core/GameObject.h"
#include "platform/ui/UiColour.h"
#include "platform/ui/UiDrawList.h"
#include "services/QVManager.h"
#include "services/SettingManager.h"

namespace isle::test {
namespace {

constexpr float kBodyText = 4.5f;
// What may stand behind a translucent panel or a bare text: snow in the sun, or the night of a deep shadow.
const glm::vec3 kWorlds[] = {glm::vec3(0.96f), glm::vec3(0.02f)};

glm::vec4 Drawn(const UiDrawRecord& r) { return r.greyed ? GreyedColour(r.colour) : r.colour; }

bool Contains(const UiDrawRecord& outer, glm::vec2 p) {
    return p.x >= outer.position.x && p.y >= outer.position.y && p.x <= outer.position.x + outer.size.x &&
           p.y <= outer.position.y + outer.size.y;
}

// The mean colour (straight RGBA) of the part of `panel` under the box [lo, hi]
// in screen pixels; the picture is stretched over the panel's rect.
glm::vec4 PanelColourUnder(const UiDrawRecord& panel, glm::vec2 lo, glm::vec2 hi) {
    const glm::vec4 tint = Drawn(panel);
    if (!panel.picture || panel.picture->width == 0) return tint;
    const Image& img = *panel.picture;
    const glm::vec2 a = glm::clamp((lo - panel.position) / panel.size, 0.0f, 1.0f);
    const glm::vec2 b = glm::clamp((hi - panel.position) / panel.size, 0.0f, 1.0f);
    glm::vec4 sum(0.0f);
    float weight = 0;
    const int x0 = int(a.x * float(img.width)), x1 = std::max(x0 + 1, int(b.x * float(img.width)));
    // Picture rows run top-down, screen y up.
    const int y0 = int((1.0f - b.y) * float(img.height)), y1 = std::max(y0 + 1, int((1.0f - a.y) * float(img.height)));
    for (int y = y0; y < std::min(y1, img.height); ++y)
        for (int x = x0; x < std::min(x1, img.width); ++x) {
            const uint8_t* p = &img.rgba[size_t((y * img.width + x) * 4)];
            const float alpha = float(p[3]) / 255.0f;
            sum += glm::vec4(glm::vec3(p[0], p[1], p[2]) / 255.0f * alpha, alpha);
            weight += 1;
        }
    if (weight == 0 || sum.a <= 0) return glm::vec4(0.0f);
    const glm::vec4 mean{glm::vec3(sum) / sum.a, sum.a / weight};
    return mean * tint;  // the shader multiplies the picture by the (greyed) tint
}

// The problems of one screen's texts, one line each; empty when all read well.
std::vector<std::string> ReadingProblems(World& world, const std::string& screen) {
    UiDrawList list;
    list.Build(world);
    std::vector<std::string> out;
    for (const UiDrawLayer& layer : list.layers) {
        if (layer.worldSpace) continue;  // name labels: the renderer outlines every one
        for (size_t i = layer.first; i < layer.first + layer.count; ++i) {
            const UiDrawRecord& text = list.records[i];
            if (text.kind != UiDrawRecord::Kind::Text || !text.lines || text.lines->empty()) continue;
            const glm::vec4 fill = Drawn(text);
            if (fill.a <= 0.05f) continue;
            const std::string name = screen + " '" + (text.object ? text.object->name() : "?") + "'";
            // The band the lines fill, centred in the rect (the menus centre their texts).
            const float height = std::min(text.size.y, text.fontSize * float(text.lines->size()));
            const glm::vec2 centre = text.position + text.size * 0.5f;
            const glm::vec2 lo{text.position.x + text.size.x * 0.1f, centre.y - height * 0.5f};
            const glm::vec2 hi{text.position.x + text.size.x * 0.9f, centre.y + height * 0.5f};
            // The panels under it, nearest (drawn last) first.
            std::vector<const UiDrawRecord*> panels;
            for (size_t j = i; j-- > layer.first;) {
                const UiDrawRecord& r = list.records[j];
                if (r.kind == UiDrawRecord::Kind::Image && r.colour.a > 0.05f && Contains(r, centre))
                    panels.push_back(&r);
            }
            float worst = 21;
            for (glm::vec3 world : kWorlds) {
                glm::vec3 behind = world;
                for (auto it = panels.rbegin(); it != panels.rend(); ++it)
                    behind = Composite(PanelColourUnder(**it, lo, hi), behind);
                const bool bare = panels.empty();
                if (bare) {
                    if (text.outline.a < 0.8f) {
                        out.push_back(name + ": over the world without an outline");
                        break;
                    }
                    behind = Composite(text.outline, behind);
                }
                worst = std::min(worst, ContrastRatio(Composite(fill, behind), behind));
            }
            if (worst < kBodyText) out.push_back(name + ": contrast " + std::to_string(worst));
        }
    }
    return out;
}

struct Screens : GameFixture {
    Screens() : GameFixture(0, "assets") {
        world.screen() = {1080, 2340};
        world.random().Seed(5);
        Frames(2);
    }
};

TEST(Readability, EveryTextOnEveryScreenHasTheContrastToRead) {
    Screens f;
    std::vector<std::string> problems = ReadingProblems(f.world, "home");

    QVManager::instance->settingManager->Show();
    f.Frames();
    for (auto& p : ReadingProblems(f.world, "settings")) problems.push_back(p);
    QVManager::instance->settingManager->Hide();

    f.PressPlay();
    f.Frames(30);
    // A fall in the feed, the first hint, arrows of two kinds (one chosen, so
    // its button is disabled) and the anvil open with rows it cannot pay for.
    Character* bot = f.game().map()->Bots().at(0)->_Character();
    bot->transform().SetPosition({0, -60, 0});
    Character& figure = *QVBehaviour::PLAYER->_Character();
    figure._BowController->AddArrow(ArrowType::Wood, 3);
    figure._BowController->AddArrow(ArrowType::Stone, 2);
    figure._Inventory->SetResource(BlockType::Wood, 3);
    f.Frames(3);
    ASSERT_NE(f.game().menuGame->feed(), "");
    for (auto& p : ReadingProblems(f.world, "round")) problems.push_back(p);
    MenuAnvil& anvil = *f.game().menuGame->menuAnvil;
    anvil.Display();
    f.Frames(40);
    size_t disabled = 0;
    for (auto& row : anvil.resources) disabled += !row.button->interactable && row.button->isActiveAndEnabled();
    ASSERT_GT(disabled, 0u) << "the stone row cannot be paid for";
    for (auto& p : ReadingProblems(f.world, "anvil")) problems.push_back(p);
    anvil.Hide();

    f.game().SetState(States::Lose);
    f.Frames(30);
    for (auto& p : ReadingProblems(f.world, "lose")) problems.push_back(p);
    f.Press(f.game().menuLose->bRetry.get());
    f.game().SetState(States::Playing);
    f.game().SetState(States::Win);
    f.Frames(30);
    for (auto& p : ReadingProblems(f.world, "win")) problems.push_back(p);

    std::string all;
    for (auto& p : problems) all += p + "\n";
    EXPECT_EQ(all, "");
}

}  // namespace
}  // namespace isle::test
