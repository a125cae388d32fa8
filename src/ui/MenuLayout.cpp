#include "ui/MenuLayout.h"

#include <string>

#include "characters/CustomJoystick.h"
#include "characters/UI_Touch.h"
#include "combat/MenuAnvil.h"
#include "combat/MenuAnvilLayout.h"
#include "flow/Game.h"
#include "platform/camera/Camera.h"
#include "platform/content/Resources.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/SafeArea.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"
#include "services/SettingManager.h"
#include "ui/MenuGame.h"
#include "ui/MenuHome.h"
#include "ui/MenuLose.h"
#include "ui/MenuWin.h"
#include "ui/CharacterSelection.h"
#include "ui/PopIn.h"
#include "ui/FallView.h"
#include "ui/TopsCounter.h"
#include "ui/InventoryLayout.h"
#include "ui/UI_Inventory.h"
#include "ui/TutoHint.h"
#include "ui/TextOutline.h"
#include "characters/Character.h"
#include "flow/GamePersistentData.h"
#include "platform/core/Log.h"
#include "platform/ui/HorizontalLayoutGroup.h"

namespace isle {
namespace {

// Button pictures (assets/Icons, made by scripts/gen_icons.py).
const char* const kPanel = "Button_Dark";
const char* const kGreen = "Button_Green";
const char* const kOrange = "Button_Orange";
const char* const kBlue = "Button_Blue";
const glm::vec4 kWhite{1, 1, 1, 1};

RectTransform& Rect(GameObject& o, glm::vec2 anchor, glm::vec2 pivot, glm::vec2 position, glm::vec2 size) {
    auto& r = o.AddComponent<RectTransform>();
    r.anchorMin = r.anchorMax = anchor;
    r.pivot = pivot;
    r.anchoredPosition = position;
    r.sizeDelta = size;
    return r;
}

GameObject& Stretch(World& world, GameObject& parent, const char* name) {
    GameObject& o = world.CreateObject(name, &parent);
    auto& r = o.AddComponent<RectTransform>();
    r.anchorMin = glm::vec2(0);
    r.anchorMax = glm::vec2(1);
    r.sizeDelta = glm::vec2(0);
    return o;
}

// The part of a screen-covering menu that a phone's notch, status bar and
// home indicator leave free: the place for buttons along the edges.
GameObject& SafePart(World& world, GameObject& menu) {
    GameObject& o = Stretch(world, menu, "SafeArea");
    o.AddComponent<SafeArea>();
    return o;
}

UiText& Label(World& world, GameObject& parent, const char* name, const std::string& text, glm::vec2 anchor,
              glm::vec2 position, glm::vec2 size, float fontSize, TextAlign align = TextAlign::Center) {
    GameObject& o = world.CreateObject(name, &parent);
    Rect(o, anchor, glm::vec2(0.5f), position, size);
    auto& t = o.AddComponent<UiText>();
    t.text = text;
    t.fontSize = fontSize;
    t.align = align;
    t.verticalAlign = TextVAlign::Middle;
    t.colour = kWhite;
    t.outline = kTextOutline;
    return t;
}

Button& MakeButton(World& world, GameObject& parent, const char* name, const std::string& caption, glm::vec2 anchor,
                   glm::vec2 position, glm::vec2 size, const char* picture) {
    GameObject& o = world.CreateObject(name, &parent);
    Rect(o, anchor, glm::vec2(0.5f), position, size);
    o.AddComponent<UiImage>().picture = world.resources().LoadImage(std::string("Icons/") + picture);
    Button& b = o.AddComponent<Button>();
    Label(world, o, "Caption", caption, glm::vec2(0.5f), glm::vec2(0), size, size.y * 0.42f).bold = true;
    return b;
}

template <class M>
M& Menu(World& world, GameObject& parent, const char* name) {
    GameObject& o = Stretch(world, parent, name);
    o.SetActive(false);  // the game shows the first menu on its first frame
    return o.AddComponent<M>();
}

// A joystick over one half of the screen: the touch area, the base at rest,
// the ring lit while held, and the knob.
CustomJoystick& Joystick(World& world, GameObject& menu, const char* name, float minWidth, float maxWidth,
                         glm::vec2 baseRatio) {
    GameObject& area = world.CreateObject(name, &menu);
    auto& r = area.AddComponent<RectTransform>();
    r.anchorMin = {minWidth, 0};
    r.anchorMax = {maxWidth, 0.8f};
    r.sizeDelta = glm::vec2(0);
    // An invisible surface that takes the touches of its half of the screen.
    area.AddComponent<UiImage>().colour = glm::vec4(1, 1, 1, 0);
    UI_Touch& touch = area.AddComponent<UI_Touch>();

    // Anchored at the base's place on any screen shape; it never moves.
    GameObject& base = world.CreateObject("Base", &menu);
    Rect(base, baseRatio, glm::vec2(0.5f), glm::vec2(0), glm::vec2(460));
    auto& baseImage = base.AddComponent<UiImage>();
    baseImage.picture = world.resources().LoadImage("Icons/Joystick_Base");
    baseImage.raycastTarget = false;
    GameObject& ring = world.CreateObject("Ring", &menu);
    Rect(ring, glm::vec2(0), glm::vec2(0.5f), glm::vec2(0), glm::vec2(460));
    auto& ringImage = ring.AddComponent<UiImage>();
    ringImage.picture = world.resources().LoadImage("Icons/Joystick_Ring");
    ringImage.raycastTarget = false;
    GameObject& knob = world.CreateObject("Knob", &menu);
    Rect(knob, glm::vec2(0), glm::vec2(0.5f), glm::vec2(0), glm::vec2(200));
    auto& knobImage = knob.AddComponent<UiImage>();
    knobImage.picture = world.resources().LoadImage("Icons/Joystick_Knob");
    knobImage.raycastTarget = false;

    CustomJoystick& stick = area.AddComponent<CustomJoystick>();
    stick.minWidth = minWidth;
    stick.maxWidth = maxWidth;
    stick.uiTouch = &touch;
    stick.startPosRatio = baseRatio;
    stick.iBg = ring.GetComponent<RectTransform>();
    stick.iPoint = knob.GetComponent<RectTransform>();
    return stick;
}

// The tutorial's hints, by the index the map's steps name (FingerTuto's
// UITuto), in the order the first island teaches them.
const char* const kHints[] = {
    "Walk into the tree to chop it\n<b>Left</b> thumb: walk",
    "Head north, to the edge of the islet",
    "Keep walking off the edge:\nyour wood lays a bridge",
    "Walk into the grey stone to mine it",
    "Walk into the anvil and craft\na <b>stone arrow</b>",
    "<b>Right</b> thumb: hold to aim, let go to shoot\nPush them all off the island!",
};
// One column under the feed: a plain backing (no texture of its own) and the
// text; the newest hint at the top, the earlier ones smaller below it.
void BuildHints(World& world, GameObject& menu, MenuGame& round) {
    const size_t count = std::size(kHints);
    for (size_t i = 0; i < count; ++i) {
        GameObject& hint = world.CreateObject("Tuto_" + std::to_string(i), &menu);
        Rect(hint, {0.5f, 1}, glm::vec2(0.5f), {0, -590}, {1160, 190});
        auto& backing = hint.AddComponent<UiImage>();
        backing.colour = glm::vec4(0.06f, 0.07f, 0.12f, 0.8f);
        backing.raycastTarget = false;  // the sticks under it stay live
        Label(world, hint, "Text", kHints[i], glm::vec2(0.5f), glm::vec2(0), {1120, 180}, 60);
        hint.AddComponent<PopIn>();
        hint.AddComponent<TutoHint>();
        hint.SetActive(false);
        round.tutos.emplace_back(&hint);
    }
}

}  // namespace

void BuildMenus(World& world, GameObject& gameObject, Game& game) {
    // The menus' own canvas, beside (not above) the map the game clones under
    // its object, whose figures carry world-space labels of their own.
    GameObject& canvas = world.CreateObject("Menus", &gameObject);
    canvas.AddComponent<Canvas>();

    MenuHome& home = Menu<MenuHome>(world, canvas, "MenuHome");
    GameObject& homeObject = home.gameObject();
    // The title comes down with the top row when a notch takes the screen's top.
    GameObject& homeEdges = SafePart(world, homeObject);
    Label(world, homeEdges, "Title", "<b>Islefall</b>", {0.5f, 1}, {0, -330}, {1100, 260}, 190);
    Label(world, homeEdges, "Tagline", "Last one standing wins", {0.5f, 1}, {0, -520}, {1100, 90}, 64);
    home.bPlay = &MakeButton(world, homeObject, "Play", "PLAY", {0.5f, 0}, {0, 420}, {720, 230}, kGreen);
    home.bSetting = &MakeButton(world, homeEdges, "Settings", "Settings", {1, 1}, {-190, -150}, {300, 130}, kBlue);
    // Rounds won, opposite the settings button.
    GameObject& tops = world.CreateObject("Tops", &homeEdges);
    Rect(tops, {0, 1}, glm::vec2(0.5f), {220, -150}, {360, 130});
    tops.AddComponent<UiImage>().picture = world.resources().LoadImage(std::string("Icons/") + kPanel);
    GameObject& trophy = world.CreateObject("Trophy", &tops);
    Rect(trophy, {0, 0.5f}, glm::vec2(0.5f), {66, 4}, {112, 112});
    auto& trophyImage = trophy.AddComponent<UiImage>();
    trophyImage.picture = world.resources().LoadImage("Icons/Trophy");
    trophyImage.raycastTarget = false;
    tops.AddComponent<TopsCounter>().tCount =
        &Label(world, tops, "Count", "", {0.5f, 0.5f}, {50, 4}, {250, 110}, 60);
    tops.GetComponent<TopsCounter>()->tCount->bold = true;
    // The home screen's own camera, framing the figure on show; while it is
    // active it outranks the round's camera.
    GameObject& homeCam = world.CreateObject("HomeCam", &homeObject);
    homeCam.transform().SetPosition({0, 2.4f, -30.5f});
    homeCam.transform().LookAt({0, 1.1f, -36});
    homeCam.AddComponent<Camera>().depth = 10;
    home.homeCam = &homeCam;

    MenuGame& round = Menu<MenuGame>(world, canvas, "MenuGame");
    GameObject& roundObject = round.gameObject();
    round.joystickL = &Joystick(world, roundObject, "JoystickL", 0.0f, 0.5f, {0.22f, 0.16f});
    round.joystickR = &Joystick(world, roundObject, "JoystickR", 0.5f, 1.0f, {0.78f, 0.16f});
    GameObject& roundEdges = SafePart(world, roundObject);
    round.bBack = &MakeButton(world, roundEdges, "Back", "Back", {0, 1}, {170, -140}, {260, 130}, kPanel);
    // Above the sticks' touch areas, so its buttons take their taps first;
    // below the anvil menu, which covers it while open.
    round.inventory = &BuildInventoryBar(world, roundEdges);
    UiText& feed = Label(world, roundObject, "Info", "", {0, 1}, {560, -330}, {1000, 180}, 64, TextAlign::Left);
    feed.gameObject().AddComponent<PopIn>();
    round.tInfo = &feed;
    BuildHints(world, roundObject, round);
    round.menuAnvil = &BuildMenuAnvil(world, roundObject);

    MenuWin& win = Menu<MenuWin>(world, canvas, "MenuWin");
    Label(world, win.gameObject(), "Title", "<b>Victory!</b>", {0.5f, 0.5f}, {0, 420}, {1100, 260}, 170);
    Label(world, win.gameObject(), "Sub", "The island is yours", {0.5f, 0.5f}, {0, 230}, {1100, 100}, 72);
    win.bNext = &MakeButton(world, win.gameObject(), "Next", "NEXT", {0.5f, 0}, {0, 420}, {720, 230}, kGreen);

    MenuLose& lose = Menu<MenuLose>(world, canvas, "MenuLose");
    Label(world, lose.gameObject(), "Title", "<b>You fell!</b>", {0.5f, 0.5f}, {0, 420}, {1100, 260}, 170);
    lose.bRetry = &MakeButton(world, lose.gameObject(), "Retry", "RETRY", {0.5f, 0}, {0, 420}, {720, 230}, kOrange);

    // Splashes, and the camera held above the water when the player goes in.
    gameObject.AddComponent<FallView>();

    game.menuHome = &home;
    game.menuGame = &round;
    game.menuWin = &win;
    game.menuLose = &lose;
}

namespace {

// Who may be played, and from when. Entry i offers the catalogue's character
// template i with portrait i. The thresholds grow with the figures' edge:
// the first is everyone's, the last needs a long run of wins.
struct EntryRule {
    int unlockByGames;
    int unlockByTops;
};
constexpr EntryRule kEntryRules[] = {{0, 0}, {3, 1}, {5, 3}, {8, 6}};
const glm::vec2 kEntrySize{264, 330};

void BuildEntry(World& world, GameObject& row, int index, Character& character, const EntryRule& rule) {
    GameObject& o = world.CreateObject("Entry_" + std::to_string(index), &row);
    Rect(o, glm::vec2(0), glm::vec2(0.5f), glm::vec2(0), kEntrySize);
    o.AddComponent<UiImage>().picture = world.resources().LoadImage("Icons/Card");
    Button& button = o.AddComponent<Button>();

    auto decoration = [&](const char* name, const std::string& picture, glm::vec2 position, glm::vec2 size) -> GameObject& {
        GameObject& d = world.CreateObject(name, &o);
        Rect(d, glm::vec2(0.5f), glm::vec2(0.5f), position, size);
        auto& image = d.AddComponent<UiImage>();
        image.picture = world.resources().LoadImage(picture);
        image.raycastTarget = false;
        return d;
    };
    GameObject& selector = decoration("Selector", "Icons/Selector", glm::vec2(0), kEntrySize + glm::vec2(30));
    selector.SetActive(false);  // the entry of the figure in use shows it when the row is shown
    GameObject& portrait =
        decoration("Portrait", "Icons/Portrait_" + std::to_string(index), {0, 38}, {200, 200});
    GameObject& locker = decoration("Locker", "Icons/Lock", {0, 38}, {120, 120});

    CharacterSelection& entry = o.AddComponent<CharacterSelection>();
    entry.character = &character;
    entry.bSelect = &button;
    entry.locker = &locker;
    entry.imgChara = portrait.GetComponent<UiImage>();
    entry.selector = &selector;
    // The title and the unlock condition share the card's footer.
    entry.tTitle = &Label(world, o, "Title", character.gameObject().name(), glm::vec2(0.5f), {0, -120}, {250, 70}, 48);
    entry.tTitle->bold = true;
    entry.tUnlock = &Label(world, o, "Unlock", "", glm::vec2(0.5f), {0, -120}, {250, 70}, 38);
    entry.tUnlock->colour = glm::vec4(1, 0.86f, 0.4f, 1);
    entry.unlockByGames = rule.unlockByGames;
    entry.unlockByTops = rule.unlockByTops;
}

}  // namespace

void BuildCharacterSelection(World& world, Game& game, GamePersistentData& catalogues) {
    MenuHome* home = game.menuHome.get();
    if (!home) return;
    std::vector<Character*> offered;
    for (auto& tpl : catalogues.characterTemplates) {
        Character* c = tpl ? tpl->GetComponent<Character>() : nullptr;
        if (!c) {
            log::Error("Character selection: a character template is missing or has no Character; it is not offered");
            continue;
        }
        offered.push_back(c);
    }
    const size_t count = std::min(offered.size(), std::size(kEntryRules));
    if (offered.size() > count)
        log::Warn("Character selection: " + std::to_string(offered.size()) + " character templates but rules for " +
                  std::to_string(count) + "; the rest are not offered");
    if (count == 0) return;

    // Between the figure on show and the Play button.
    const float spacing = 28;
    GameObject& row = world.CreateObject("Characters", &home->gameObject());
    Rect(row, {0.5f, 0}, glm::vec2(0.5f), {0, 745},
         {float(count) * kEntrySize.x + float(count - 1) * spacing, kEntrySize.y});
    row.AddComponent<HorizontalLayoutGroup>().spacing = spacing;
    for (size_t i = 0; i < count; ++i) BuildEntry(world, row, int(i), *offered[i], kEntryRules[i]);
}

void BuildSettingsPanel(World& world, GameObject& services) {
    GameObject& panel = world.CreateObject("SettingsPanel", &services);
    panel.SetActive(false);
    Canvas& canvas = panel.AddComponent<Canvas>();
    canvas.sortOrder = 10;  // above the menus
    GameObject& back = Stretch(world, panel, "Backdrop");
    back.AddComponent<UiImage>().colour = glm::vec4(0, 0, 0, 0.6f);
    // A card of its own: the home screen's title and the name over the
    // figure on show stay behind it instead of showing between its lines.
    GameObject& card = world.CreateObject("Card", &panel);
    Rect(card, glm::vec2(0.5f), glm::vec2(0.5f), {0, 60}, {960, 1240});
    card.AddComponent<UiImage>().colour = glm::vec4(0.08f, 0.09f, 0.14f, 0.97f);
    Label(world, panel, "Title", "<b>Settings</b>", {0.5f, 0.5f}, {0, 500}, {900, 180}, 120);
    SettingManager& settings = services.AddComponent<SettingManager>();
    settings.panel = &panel;
    settings.pictureOn = world.resources().LoadImage(std::string("Icons/") + kGreen);
    settings.pictureOff = world.resources().LoadImage(std::string("Icons/") + kPanel);
    settings.bSound = &MakeButton(world, panel, "Sound", "Sound: On", {0.5f, 0.5f}, {0, 200}, {700, 200}, kGreen);
    settings.bVibration =
        &MakeButton(world, panel, "Vibration", "Vibration: On", {0.5f, 0.5f}, {0, -60}, {700, 200}, kGreen);
    settings.bClose = &MakeButton(world, panel, "Close", "Close", {0.5f, 0.5f}, {0, -380}, {500, 170}, kPanel);
}

}  // namespace isle
