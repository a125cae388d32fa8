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
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"
#include "services/SettingManager.h"
#include "ui/MenuGame.h"
#include "ui/MenuHome.h"
#include "ui/MenuLose.h"
#include "ui/MenuWin.h"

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

// A joystick over one half of the screen: the touch area, the ring and the knob.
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
    // Place the knob at the base before the first touch.
    knob.GetComponent<RectTransform>()->anchoredPosition = baseRatio * Canvas::kReferenceResolution;
    return stick;
}

}  // namespace

void BuildMenus(World& world, GameObject& gameObject, Game& game) {
    // The menus' own canvas, beside (not above) the map the game clones under
    // its object, whose figures carry world-space labels of their own.
    GameObject& canvas = world.CreateObject("Menus", &gameObject);
    canvas.AddComponent<Canvas>();

    MenuHome& home = Menu<MenuHome>(world, canvas, "MenuHome");
    GameObject& homeObject = home.gameObject();
    Label(world, homeObject, "Title", "<b>Islefall</b>", {0.5f, 1}, {0, -330}, {1100, 260}, 190);
    Label(world, homeObject, "Tagline", "Last one standing wins", {0.5f, 1}, {0, -520}, {1100, 90}, 64);
    home.bPlay = &MakeButton(world, homeObject, "Play", "PLAY", {0.5f, 0}, {0, 420}, {720, 230}, kGreen);
    home.bSetting = &MakeButton(world, homeObject, "Settings", "Settings", {1, 1}, {-190, -150}, {300, 130}, kBlue);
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
    round.bBack = &MakeButton(world, roundObject, "Back", "Back", {0, 1}, {170, -140}, {260, 130}, kPanel);
    UiText& feed = Label(world, roundObject, "Info", "", {0, 1}, {560, -330}, {1000, 180}, 64, TextAlign::Left);
    round.tInfo = &feed.gameObject();
    round.menuAnvil = &BuildMenuAnvil(world, roundObject);

    MenuWin& win = Menu<MenuWin>(world, canvas, "MenuWin");
    Label(world, win.gameObject(), "Title", "<b>Victory!</b>", {0.5f, 0.5f}, {0, 420}, {1100, 260}, 170);
    Label(world, win.gameObject(), "Sub", "The island is yours", {0.5f, 0.5f}, {0, 230}, {1100, 100}, 72);
    win.bNext = &MakeButton(world, win.gameObject(), "Next", "NEXT", {0.5f, 0}, {0, 420}, {720, 230}, kGreen);

    MenuLose& lose = Menu<MenuLose>(world, canvas, "MenuLose");
    Label(world, lose.gameObject(), "Title", "<b>You fell!</b>", {0.5f, 0.5f}, {0, 420}, {1100, 260}, 170);
    lose.bRetry = &MakeButton(world, lose.gameObject(), "Retry", "RETRY", {0.5f, 0}, {0, 420}, {720, 230}, kOrange);

    game.menuHome = &home;
    game.menuGame = &round;
    game.menuWin = &win;
    game.menuLose = &lose;
}

void BuildSettingsPanel(World& world, GameObject& services) {
    GameObject& panel = world.CreateObject("SettingsPanel", &services);
    panel.SetActive(false);
    Canvas& canvas = panel.AddComponent<Canvas>();
    canvas.sortOrder = 10;  // above the menus
    GameObject& back = Stretch(world, panel, "Backdrop");
    back.AddComponent<UiImage>().colour = glm::vec4(0, 0, 0, 0.6f);
    Label(world, panel, "Title", "<b>Settings</b>", {0.5f, 0.5f}, {0, 520}, {1000, 180}, 120);
    SettingManager& settings = services.AddComponent<SettingManager>();
    settings.panel = &panel;
    settings.bSound = &MakeButton(world, panel, "Sound", "Sound", {0.5f, 0.5f}, {0, 200}, {700, 200}, kBlue);
    settings.bVibration = &MakeButton(world, panel, "Vibration", "Vibration", {0.5f, 0.5f}, {0, -60}, {700, 200}, kBlue);
    settings.bClose = &MakeButton(world, panel, "Close", "Close", {0.5f, 0.5f}, {0, -380}, {500, 170}, kPanel);
}

}  // namespace isle
