#pragma once
// Base of every game component: the shared registry of the game's six main
// objects, delayed callbacks, screen scale factors, an on-screen keyboard
// session and a destruction hook that stays quiet while the application quits.

#include <functional>
#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace isle {

class Game;
class DataManager;
class ResourcesManager;
class QVManager;
class Player;
class Cam;
class KeyboardSession;

class QVBehaviour : public Component {
public:
    // The registry: set once by each owner at its creation, never cleared; a
    // destroyed owner reads as absent.
    inline static Ref<Game> GAME;
    inline static Ref<DataManager> DATAMANAGER;
    inline static Ref<ResourcesManager> RESOURCESMANAGER;
    inline static Ref<QVManager> QVMANAGER;
    inline static Ref<Player> PLAYER;
    inline static Ref<Cam> CAM;

    bool isQuitting = false;

    Game* game() const { return GAME.get(); }
    void SetGame(Game* g);
    DataManager* dataManager() const { return DATAMANAGER.get(); }
    void SetDataManager(DataManager* d);
    ResourcesManager* resourcesManager() const { return RESOURCESMANAGER.get(); }
    void SetResourcesManager(ResourcesManager* r);
    // Read-only in effect: the services layer owns its entry.
    QVManager* qvManager() const { return QVMANAGER.get(); }
    void SetQvManager(QVManager*) {}
    Player* player() const { return PLAYER.get(); }
    Cam* cam() const { return CAM.get(); }

    // True once the game, data, resources, player and camera entries are all present.
    bool IsInit() const;

    // Runs `callback` once after `delay` seconds of game time (real time
    // when `unscaleTIme`), never inside this call; dropped if this component
    // is destroyed or its object deactivated first.
    void InvokeCallback(float delay, std::function<void()> callback, bool unscaleTIme = false);

    // Screen size relative to the interface's reference resolution, 1248 x 2688.
    float ScreenScaleW() const;
    float ScreenScaleH() const;

    // Opens the platform's text keyboard; `callback` gets the text when the
    // player confirms. Nothing happens where the platform has no keyboard.
    void OpenKeyboard(std::function<void(std::string)> callback, std::string text, int type = 0,
                      bool autocorrection = true, bool multiline = false, bool secure = false, bool alert = false,
                      std::string textPlaceholder = {}, int characterLimit = 0);

    virtual void OnDestroyNotQuitting() {}

    // Lifecycle: the creation, quit and destruction steps. Overrides call these first.
    void Awake() override;
    void OnApplicationQuit() override;
    void OnDestroy() override;

    // Forgets every registry entry (between test worlds).
    static void ClearRegistryForTests();

protected:
    std::shared_ptr<KeyboardSession> _keyboard;
    std::function<void(std::string)> _keyboardAction;
};

}  // namespace isle
