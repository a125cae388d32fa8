#include "flow/StartupScene.h"

#include <string>

#include "bots/Bot.h"
#include "characters/AimIndicator.h"
#include "characters/Cam.h"
#include "characters/Character.h"
#include "characters/CustomJoystick.h"
#include "characters/SeeThroughOccluders.h"
#include "characters/ShootController.h"
#include "characters/UI_Touch.h"
#include "platform/camera/Camera.h"
#include "platform/camera/CameraBrain.h"
#include "platform/camera/VirtualCamera.h"
#include "characters/IdleController.h"
#include "characters/KeyboardStick.h"
#include "characters/Player.h"
#include "combat/CombatComponents.h"
#include "gathering/GatheringComponents.h"
#include "wildlife/Bear.h"
#include "wildlife/SoundAnimation.h"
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
#include "platform/view/BlockRenderer.h"
#include "platform/view/MeshRenderer.h"
#include "platform/view/ViewComponents.h"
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
#include "ui/FallView.h"
#include "ui/MenuLayout.h"
#include "ui/MenuWin.h"
#include "ui/CharacterSelection.h"
#include "ui/PopIn.h"
#include "ui/TopsCounter.h"
#include "ui/FingerTuto.h"
#include "ui/Shortcut.h"
#include "ui/TutoHint.h"
#include "ui/UI_Arrow.h"
#include "ui/UI_Inventory.h"
#include "ui/UI_Item.h"
#include "ui/UI_Score.h"
#include "wildlife/AutoDestroy.h"
#include "wildlife/AutoRotate.h"
#include "wildlife/AutoScale.h"
#include "wildlife/Gravity.h"
#include "wildlife/Bird.h"
#include "wildlife/Bee.h"
#include "wildlife/Hive.h"

namespace isle {
namespace {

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
    RegisterViewComponents(r);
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
    RegisterGatheringComponents(r);
    RegisterCombatComponents(r);
    r.Register<Bear>();
    r.Register<SoundAnimation>();
    r.Register<Player>();
    r.Register<IdleController>();
    r.Register<KeyboardStick>();
    r.Register<CustomJoystick>();
    r.Register<UI_Touch>();
    r.Register<ShootController>();
    r.Register<AimIndicator>();
    r.Register<Cam>();
    r.Register<CameraShake>();
    r.Register<LookAtCamera>();
    r.Register<SeeThroughOccluders>();
    r.Register<Rigidbody>();
    r.Register<BoxCollider>();
    r.Register<SphereCollider>();
    r.Register<CapsuleCollider>();
    r.Register<MenuHome>();
    r.Register<MenuGame>();
    r.Register<MenuWin>();
    r.Register<MenuLose>();
    r.Register<FallView>();
    r.Register<CharacterSelection>();
    r.Register<TopsCounter>();
    r.Register<PopIn>();
    r.Register<UI_Inventory>();
    r.Register<UI_Item>();
    r.Register<UI_Arrow>();
    r.Register<UI_Score>();
    r.Register<FingerTuto>();
    r.Register<Shortcut>();
    r.Register<TutoHint>();
    r.Register<Bird>();
    r.Register<Hive>();
    r.Register<Bee>();
    r.Register<Gravity>();
    r.Register<AutoDestroy>();
    r.Register<AutoRotate>();
    r.Register<AutoScale>();
}

namespace {

// The build grid: the cell borders drawn flat a hair under the ground's top,
// so that the island's blocks cover it and it shows over the water around
// them, where bridges go. It stays put; only its colour tells whether the
// figure holds anything to build with.
void BuildGrid(World& world, Player& player) {
    auto paint = [](glm::vec4 colour) {
        Material m;
        m.name = "Grid";
        m.SetColor(colour);
        m.renderQueue = Material::kQueueTransparent;
        return m;
    };
    player.blueGridMat = paint({0.62f, 0.86f, 1.0f, 0.4f});
    player.redGridMat = paint({1.0f, 0.22f, 0.16f, 0.7f});
    GameObject& grid = world.CreateObject("BuildGrid");
    // Blocks are centred on whole x and z: their borders lie on the halves.
    grid.transform().SetPosition({0.5f, -0.02f, 0.5f});
    MeshRenderer& renderer = grid.AddComponent<MeshRenderer>();
    renderer.mesh = "grid";
    renderer.materials = {player.blueGridMat};
    player.grid = &renderer;
}

}  // namespace

void BuildStartupScene(World& world) {
    RegisterGameComponents(world.components());
    RegisterBlockLayers(world.resources());  // before any map template is loaded

    GameObject& services = world.CreateObject("QVManager");
    QVManager& qv = services.AddComponent<QVManager>();
    qv.dataManager = &services.AddComponent<QVDataManager>();
    qv.soundManager = &services.AddComponent<SoundManager>();
    qv.vibrationManager = &services.AddComponent<VibrationManager>();
    BuildSettingsPanel(world, services);
    qv.settingManager = services.GetComponent<SettingManager>();

    GameObject& gameObject = world.CreateObject("Game");
    Game& game = gameObject.AddComponent<Game>();
    BuildMenus(world, gameObject, game);
    // While the round's map waits hidden, the figure on show stands on a
    // podium of its own; it goes with the home camera when Play is pressed.
    GameObject& podium = world.CreateObject("HomePodium", game.menuHome->homeCam.get());
    podium.SetActive(false);
    podium.transform().SetPosition({Player::SPAWN_POSITION.x, -0.5f, Player::SPAWN_POSITION.z});
    podium.AddComponent<BoxCollider>().size = glm::vec3(3, 1, 3);
    for (int x = -1; x <= 1; ++x)
        for (int z = -1; z <= 1; ++z) {
            GameObject& cell = world.CreateObject("PodiumBlock", &podium);
            cell.transform().SetLocalPosition({float(x), 0, float(z)});
            cell.AddComponent<BlockRenderer>().look = "grass";
        }
    podium.SetActive(true);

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
    if (GameObject* data = world.resources().LoadTemplate("Data/GamePersistentData")) {
        GameObject* catalogues = world.Instantiate(*data);
        if (auto* persistent = catalogues ? catalogues->GetComponent<GamePersistentData>() : nullptr)
            BuildCharacterSelection(world, game, *persistent);
    } else {
        log::Error("The game's catalogues (Data/GamePersistentData) are missing or invalid");
    }

    // The player, after the game and its menus, whose events it listens to.
    GameObject& player = world.CreateObject("Player");
    player.AddComponent<IdleController>();
    player.AddComponent<KeyboardStick>();
    Player& playerComponent = player.AddComponent<Player>();
    BuildGrid(world, playerComponent);

    // The round's camera: a rig that follows the player's figure from above
    // and behind, and the rendering camera it places.
    GameObject& camObject = world.CreateObject("Cam");
    camObject.SetActive(false);  // wired before its creation step
    GameObject& rig = world.CreateObject("VirtualCamera", &camObject);
    VirtualCamera& virtualCamera = rig.AddComponent<VirtualCamera>();
    // High and wide enough to see who is coming: on a portrait phone about
    // 30 m ahead and 12 m to either side at 25 m, with the figure in the
    // lower third (above the thumbs), the ground a few metres behind it and
    // the horizon still in view. Aimed a little ahead of the figure, so
    // more of the picture is what lies ahead.
    virtualCamera.followOffset = {0, 12, -9};
    virtualCamera.lookAtOffset = {0, 0, 7};
    virtualCamera.fieldOfView = 75;
    virtualCamera.damping = glm::vec3(0.3f);
    virtualCamera.lookAtDamping = 0.15f;
    GameObject& view = world.CreateObject("MainCamera", &camObject);
    view.transform().SetPosition(Player::SPAWN_POSITION + virtualCamera.followOffset);
    view.transform().LookAt(Player::SPAWN_POSITION + virtualCamera.lookAtOffset);
    Camera& camera = view.AddComponent<Camera>();
    view.AddComponent<CameraBrain>();
    camObject.AddComponent<CameraShake>();
    camObject.AddComponent<SeeThroughOccluders>();
    Cam& cam = camObject.AddComponent<Cam>();
    cam.qvCamera = &camera;
    cam.virtualCamera = &virtualCamera;
    camObject.SetActive(true);
}

}  // namespace isle
