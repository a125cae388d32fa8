#include "combat/MenuAnvilLayout.h"

#include <string>

#include "combat/MenuAnvil.h"
#include "platform/content/Resources.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"

namespace isle {
namespace {

struct Row {
    BlockType material;
    ArrowType arrow;
    const char* materialIcon;
    const char* arrowIcon;
    const char* cost;
    glm::vec2 at;  // the row's centre, from the grid's centre
};

// Two by two, cheapest first, reading order.
const Row kRows[] = {
    {BlockType::Wood, ArrowType::Wood, "Block_Wood", "Arrow_Wood", "3 Wood", {-245, 135}},
    {BlockType::Stone, ArrowType::Stone, "Block_Stone", "Arrow_Stone", "2 Wood + 1 Stone", {245, 135}},
    {BlockType::Gold, ArrowType::Gold, "Block_Gold", "Arrow_Gold", "2 Wood + 1 Gold", {-245, -135}},
    {BlockType::Diam, ArrowType::Diamond, "Block_Diam", "Arrow_Diamond", "2 Wood + 1 Diamond", {245, -135}},
};
// The grid's centre, as a fraction of the screen: above the sticks' rings and
// below the figure, which the camera keeps in the middle, so the rows never
// hide it and sit where the thumbs already are.
const glm::vec2 kGridAnchor{0.5f, 0.36f};
const glm::vec2 kRowSize{460, 240};

RectTransform& Place(GameObject& o, glm::vec2 anchor, glm::vec2 position, glm::vec2 size) {
    auto& r = o.AddComponent<RectTransform>();
    r.anchorMin = r.anchorMax = anchor;
    r.anchoredPosition = position;
    r.sizeDelta = size;
    return r;
}

UiImage& Picture(World& world, GameObject& parent, const char* name, const std::string& icon, glm::vec2 anchor,
                 glm::vec2 position, glm::vec2 size) {
    GameObject& o = world.CreateObject(name, &parent);
    Place(o, anchor, position, size);
    auto& image = o.AddComponent<UiImage>();
    image.picture = world.resources().LoadImage("Icons/" + icon);
    return image;
}

UiText& Text(World& world, GameObject& parent, const char* name, const std::string& text, glm::vec2 position,
             glm::vec2 size, float fontSize) {
    GameObject& o = world.CreateObject(name, &parent);
    Place(o, glm::vec2(0.5f), position, size);
    auto& t = o.AddComponent<UiText>();
    t.text = text;
    t.fontSize = fontSize;
    t.align = TextAlign::Center;
    t.verticalAlign = TextVAlign::Middle;
    t.outline = {0.03f, 0.04f, 0.08f, 0.9f};  // the title stands over the world
    return t;
}

}  // namespace

MenuAnvil& BuildMenuAnvil(World& world, GameObject& roundScreen) {
    GameObject& panel = world.CreateObject("MenuAnvil", &roundScreen);
    panel.SetActive(false);
    auto& fill = panel.AddComponent<RectTransform>();
    fill.FillParent();
    MenuAnvil& menu = panel.AddComponent<MenuAnvil>();

    GameObject& grid = world.CreateObject("Rows", &panel);
    Place(grid, kGridAnchor, glm::vec2(0), {1000, 620});
    Text(world, grid, "Title", "<b>Craft arrows</b>", {0, 300}, {1000, 80}, 64);

    for (const Row& row : kRows) {
        GameObject& o = world.CreateObject(std::string("Row_") + row.arrowIcon, &grid);
        Place(o, glm::vec2(0.5f), row.at, kRowSize);
        o.AddComponent<UiImage>().picture = world.resources().LoadImage("Icons/Button_Dark");
        Button& button = o.AddComponent<Button>();
        // A row it cannot pay for is greyed but not see-through: its price
        // is what tells the player what to gather, over snow as well.
        button.disabledColour.a = 1;
        Picture(world, o, "Material", row.materialIcon, glm::vec2(0.5f), {-130, 25}, {130, 130}).raycastTarget = false;
        Text(world, o, "Into", "<b>></b>", {0, 25}, {80, 100}, 80);
        Picture(world, o, "Arrow", row.arrowIcon, glm::vec2(0.5f), {130, 25}, {130, 130}).raycastTarget = false;
        Text(world, o, "Cost", row.cost, {0, -80}, {440, 60}, 42);
        menu.resources.push_back({&button, row.material, row.arrow});
        // The first level teaches wooden and stone arrows; the rarer kinds come later.
        if (row.arrow == ArrowType::Gold || row.arrow == ArrowType::Diamond) menu.hideForTuto.emplace_back(&o);
        if (row.arrow == ArrowType::Stone) menu.callToActionTuto = &o;
    }
    return menu;
}

}  // namespace isle
