#include "ui/InventoryLayout.h"

#include <string>

#include "platform/content/Resources.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"
#include "ui/UI_Arrow.h"
#include "ui/UI_Inventory.h"
#include "ui/UI_Item.h"
#include "ui/TextOutline.h"

namespace isle {
namespace {

// Dark enough over snow for the white counts on it.
const glm::vec4 kBacking{0.06f, 0.07f, 0.12f, 0.8f};
// Five resource kinds fit beside the back button on the narrowest phones.
const glm::vec2 kCountSize{170, 100};
const glm::vec2 kButtonSize{140, 140};
// The bottom strip: below the sticks' rings at rest, where the thumbs are.
constexpr float kStripY = 112;
constexpr float kMargin = 24;
constexpr float kArrowRowWidth = 4 * 140 + 3 * 12;  // room for the four kinds

RectTransform& Place(GameObject& o, glm::vec2 anchor, glm::vec2 pivot, glm::vec2 position, glm::vec2 size) {
    auto& r = o.AddComponent<RectTransform>();
    r.anchorMin = r.anchorMax = anchor;
    r.pivot = pivot;
    r.anchoredPosition = position;
    r.sizeDelta = size;
    return r;
}

UiImage& Icon(World& world, GameObject& parent, glm::vec2 position, float size) {
    GameObject& o = world.CreateTemplateObject("Icon", &parent);
    Place(o, glm::vec2(0.5f), glm::vec2(0.5f), position, glm::vec2(size));
    auto& image = o.AddComponent<UiImage>();
    image.raycastTarget = false;
    return image;
}

UiText& Count(World& world, GameObject& parent, glm::vec2 anchor, glm::vec2 position, glm::vec2 size, float fontSize,
              TextAlign align) {
    GameObject& o = world.CreateTemplateObject("Count", &parent);
    Place(o, anchor, glm::vec2(0.5f), position, size);
    auto& t = o.AddComponent<UiText>();
    t.fontSize = fontSize;
    t.align = align;
    t.verticalAlign = TextVAlign::Middle;
    t.bold = true;
    t.outline = kTextOutline;
    return t;
}

UI_Item& RowTemplate(World& world) {
    GameObject& o = world.CreateTemplateObject("UI_Item");
    Place(o, glm::vec2(0), glm::vec2(0.5f), glm::vec2(0), kCountSize);
    auto& backing = o.AddComponent<UiImage>();
    backing.colour = kBacking;
    backing.raycastTarget = false;
    UI_Item& item = o.AddComponent<UI_Item>();
    item.icon = &Icon(world, o, {-44, 0}, 76);
    item.text = &Count(world, o, glm::vec2(0.5f), {38, 0}, {90, 84}, 50, TextAlign::Left);
    return item;
}

UI_Arrow& ButtonTemplate(World& world) {
    GameObject& o = world.CreateTemplateObject("UI_Arrow");
    Place(o, glm::vec2(0), glm::vec2(0.5f), glm::vec2(0), kButtonSize);
    o.AddComponent<UiImage>().colour = kBacking;  // the touch surface
    UI_Arrow& arrow = o.AddComponent<UI_Arrow>();
    arrow.button = &o.AddComponent<Button>();
    // The chosen kind's button is the disabled one: greyed, but no more
    // see-through, so that its count still reads over snow.
    arrow.button->disabledColour.a = 1;
    arrow.icon = &Icon(world, o, {0, 12}, 104);
    arrow.text = &Count(world, o, glm::vec2(0.5f, 0), {8, 28}, {120, 52}, 50, TextAlign::Right);
    return arrow;
}

GameObject& EntryRow(World& world, GameObject& parent, const char* name, glm::vec2 anchor, glm::vec2 position,
                     glm::vec2 size, float spacing) {
    GameObject& o = world.CreateObject(name, &parent);
    Place(o, anchor, {0, 0.5f}, position, size);
    o.AddComponent<HorizontalLayoutGroup>().spacing = spacing;
    return o;
}

}  // namespace

UI_Inventory& BuildInventoryBar(World& world, GameObject& roundScreen) {
    GameObject& bar = world.CreateObject("Inventory", &roundScreen);
    bar.AddComponent<RectTransform>().FillParent();
    UI_Inventory& inventory = bar.AddComponent<UI_Inventory>();
    inventory.itemTemplate = &RowTemplate(world);
    inventory.arrowTemplate = &ButtonTemplate(world);
    // Right of the back button, along the top edge.
    inventory.itemContainer = &EntryRow(world, bar, "Items", {0, 1}, {330, -140}, {900, kCountSize.y}, 8);

    // The buttons gather at the right end of their row, under the right
    // thumb; the selected arrow stands left of the row's full width.
    GameObject& selected = world.CreateObject("Selected", &bar);
    Place(selected, {1, 0}, glm::vec2(0.5f), {-kMargin - kArrowRowWidth - 16 - 85, kStripY}, glm::vec2(170));
    auto& picture = selected.AddComponent<UiImage>();
    picture.raycastTarget = false;  // the aim stick's half of the screen stays live around it
    inventory.noArrows = world.resources().LoadImage("Icons/NoArrows");
    picture.picture = inventory.noArrows;
    inventory.iArrow = &picture;
    inventory.arrowContainer = &EntryRow(world, bar, "Arrows", {1, 0}, {-kMargin - kArrowRowWidth, kStripY},
                                         {kArrowRowWidth, kButtonSize.y}, 12);
    inventory.arrowContainer->GetComponent<HorizontalLayoutGroup>()->packRight = true;
    return inventory;
}

}  // namespace isle
