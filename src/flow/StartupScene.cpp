#include "flow/StartupScene.h"

#include <string>

#include "bots/Bot.h"
#include "characters/Character.h"
#include "characters/IdleController.h"
#include "characters/Player.h"
#include "gathering/Block.h"
#include "flow/BlockLayers.h"
#include "flow/DataManager.h"
#include "flow/Game.h"
#include "flow/GamePersistentData.h"
#include "flow/Map.h"
#include "flow/MultiplayerInfo.h"
#include "flow/ResourcesManager.h"
#include "platform/bodies/Collider.h"
#include "platform/bodies/Rigidbody.h"
#include "platform/anim/AnimComponents.h"
#include "platform/camera/CameraComponents.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/fx/FxComponents.h"
#include "platform/ui/UiComponents.h"
#include "platform/content/Resources.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "services/QVDataManager.h"
#include "services/QVManager.h"
#include "services/SettingManager.h"
#include "services/SoundManager.h"
#include "services/VibrationManager.h"
#include "ui/MenuGame.h"
#include "ui/MenuHome.h"
#include "ui/MenuLose.h"
#include "ui/MenuWin.h"

namespace isle {
namespace {

Button& AddButton(World& world, GameObject& menu, const char* name) {
    return world.CreateObject(name, &menu).AddComponent<Button>();
}

// Menus start hidden: the game shows the first one on its first frame, and
// that is when a menu's when-shown work must first run.
template <class M>
M& AddMenu(World& world, GameObject& parent, const char* name) {
    GameObject& o = world.CreateObject(name, &parent);
    o.SetActive(false);
    return o.AddComponent<M>();
}

// The map templates are numbered from 0 without gaps; the count is what ships.
int CountMaps(World& world) {
    constexpr std::string_view exts[] = {".json"};
    int n = 0;
    while (world.resources().files().Resolve(std::string(ResourcesManager::PATH_MAP) + "Map" + std::to_string(n), exts)) ++n;
    return n;
}

}  // namespace

void RegisterGameComponents(ComponentRegistry& r) {
    RegisterUiComponents(r);
    RegisterAnimComponents(r);
    RegisterFxComponents(r);
    RegisterCameraComponents(r);
    r.Register<QVManager>();
    r.Register<QVDataManager>();
    r.Register<SoundManager>();
    r.Register<VibrationManager>();
    r.Register<SettingManager>();
    r.Register<Game>();
    r.Register<DataManager>();
    r.Register<ResourcesManager>();
    r.Register<Map>();
    r.Register<GamePersistentData>();
    r.Register<Bot>();
    r.Register<MultiplayerInfo>();
    r.Register<Character>();
    r.Register<Block>();
    r.Register<Player>();
    r.Register<IdleController>();
    r.Register<Rigidbody>();
    r.Register<BoxCollider>();
    r.Register<SphereCollider>();
    r.Register<CapsuleCollider>();
    r.Register<MenuHome>();
    r.Register<MenuGame>();
    r.Register<MenuWin>();
    r.Register<MenuLose>();
}

void BuildStartupScene(World& world) {
    RegisterGameComponents(world.components());
    RegisterBlockLayers(world.resources());  // before any map template is loaded

    GameObject& services = world.CreateObject("QVManager");
    QVManager& qv = services.AddComponent<QVManager>();
    qv.dataManager = &services.AddComponent<QVDataManager>();
    qv.soundManager = &services.AddComponent<SoundManager>();
    qv.vibrationManager = &services.AddComponent<VibrationManager>();
    GameObject& panel = world.CreateObject("SettingsPanel", &services);
    panel.SetActive(false);
    SettingManager& settings = services.AddComponent<SettingManager>();
    settings.panel = &panel;
    settings.bSound = &AddButton(world, panel, "Sound");
    settings.bVibration = &AddButton(world, panel, "Vibration");
    settings.bClose = &AddButton(world, panel, "Close");
    qv.settingManager = &settings;

    GameObject& gameObject = world.CreateObject("Game");
    Game& game = gameObject.AddComponent<Game>();
    MenuHome& home = AddMenu<MenuHome>(world, gameObject, "MenuHome");
    home.bPlay = &AddButton(world, home.gameObject(), "Play");
    home.bSetting = &AddButton(world, home.gameObject(), "Settings");
    home.homeCam = &world.CreateObject("HomeCam", &home.gameObject());
    // While the round's map waits hidden, the figure on show stands on a
    // podium of its own; it goes with the home camera when Play is pressed.
    GameObject& podium = world.CreateObject("HomePodium", home.homeCam.get());
    podium.SetActive(false);
    podium.transform().SetPosition({Player::SPAWN_POSITION.x, -0.5f, Player::SPAWN_POSITION.z});
    podium.AddComponent<BoxCollider>().size = glm::vec3(3, 1, 3);
    podium.SetActive(true);
    MenuGame& inRound = AddMenu<MenuGame>(world, gameObject, "MenuGame");
    inRound.bBack = &AddButton(world, inRound.gameObject(), "Back");
    inRound.tInfo = &world.CreateObject("Info", &inRound.gameObject());
    MenuWin& win = AddMenu<MenuWin>(world, gameObject, "MenuWin");
    win.bNext = &AddButton(world, win.gameObject(), "Next");
    MenuLose& lose = AddMenu<MenuLose>(world, gameObject, "MenuLose");
    lose.bRetry = &AddButton(world, lose.gameObject(), "Retry");
    game.menuHome = &home;
    game.menuGame = &inRound;
    game.menuWin = &win;
    game.menuLose = &lose;

    world.CreateObject("DataManager").AddComponent<DataManager>();
    world.CreateObject("MultiplayerInfo").AddComponent<MultiplayerInfo>().LoadFlags(world.resources());

    GameObject& resourcesObject = world.CreateObject("ResourcesManager");
    resourcesObject.SetActive(false);  // configured before its creation step
    ResourcesManager& resources = resourcesObject.AddComponent<ResourcesManager>();
    int maps = CountMaps(world);
    if (maps == 0) log::Error("No map templates found under " + world.resources().files().Root().string() + "/Maps");
    resources.numberMaps = std::max(maps, 1);
    // Past the last map, levels replay any map but the first, which teaches the basics.
    resources.ignoreFirstMapRandom = resources.numberMaps > 1 ? 1 : 0;
    resourcesObject.SetActive(true);

    // The catalogues are authored content; they are complete before any first frame.
    if (GameObject* data = world.resources().LoadTemplate("Data/GamePersistentData"))
        world.Instantiate(*data);
    else
        log::Error("The game's catalogues (Data/GamePersistentData) are missing or invalid");

    // The player, after the game and its menus, whose events it listens to.
    GameObject& player = world.CreateObject("Player");
    player.AddComponent<IdleController>();
    player.AddComponent<Player>();
}

}  // namespace isle
