#include "flow/Game.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "flow/DataManager.h"
#include "flow/Map.h"
#include "flow/MapBuildStep.h"
#include "flow/ResourcesManager.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "services/QVManager.h"
#include "ui/MenuGame.h"
#include "ui/MenuHome.h"
#include "ui/MenuLose.h"
#include "ui/MenuWin.h"

namespace isle {

const char* StateName(States s) {
    switch (s) {
        case States::None: return "None";
        case States::Home: return "Home";
        case States::Playing: return "Playing";
        case States::Lose: return "Lose";
        case States::Win: return "Win";
    }
    return "?";
}

void Game::VisitFields(FieldVisitor& v) {
    v("menuHome", menuHome);
    v("menuGame", menuGame);
    v("menuLose", menuLose);
    v("menuWin", menuWin);
}

void Game::Awake() {
    QVBehaviour::Awake();
    SetGame(this);
}

void Game::Start() {
    // The first frame is the one a person waits on (the page keeps its
    // loading screen up until it is drawn), and Home hides its map: the
    // island is loaded and cloned at the next frame's start. Later entries
    // into Home come from a frame already on screen and build at once, in
    // the order of the round's other work.
    GAME->_deferNextMap = true;
    GAME->SetState(States::Home);
}

void Game::SetMap(Map* m) {
    // A map set by hand stands: no clone put off by Reset replaces it.
    _map = m;
    _mapWanted = false;
}

void Game::SetState(States v) {
    if (v == _state) return;
    // A round pressed for before its map was built plays on one built now,
    // before anyone hears of the round.
    if (v == States::Playing) BuildMap();
    _state = v;
    world().Emit("state", {{"state", StateName(v)}});
    _onStateChange.Invoke(v);

    switch (v) {
        case States::Home:
            HideAllMenus();
            menuHome->Display();
            Reset();
            break;
        case States::Playing:
            _roundStart = world().time().time;
            _roundLevel = DATAMANAGER->GetLevel();
            _roundMap = map() ? map()->gameObject().name() : "";
            QVMANAGER->OnGameStarted(DATAMANAGER->GetLevel());
            HideAllMenus();
            menuGame->Display();
            break;
        case States::Lose:
            QVMANAGER->OnGameFinished(false, 0);
            HideAllMenus();
            menuLose->Display();
            EmitRoundEnd("lose");
            break;
        case States::Win:
            RESOURCESMANAGER->SetMapLast(nullptr);
            QVMANAGER->OnGameFinished(true, 0);
            DATAMANAGER->NextLevel();
            HideAllMenus();
            menuWin->Display();
            EmitRoundEnd("win");
            break;
        case States::None: break;
    }
}

void Game::EmitRoundEnd(const char* result) {
    // A win has raised the saved level by now: the round's own was noted when it began.
    int next = DATAMANAGER ? DATAMANAGER->GetLevel() : 0;
    int tops = DATAMANAGER ? DATAMANAGER->GetInt("Tops", 0) : 0;
    double duration = std::round((world().time().time - _roundStart) * 1000) / 1000;
    world().Emit("round_end", {{"result", result},
                               {"level", _roundLevel},
                               {"next_level", next},
                               {"tops", tops},
                               {"duration", duration},
                               {"map", _roundMap}});
}

void Game::Win() {
    if (GAME && GAME->state() == States::Playing) GAME->SetState(States::Win);
}

void Game::Lose() {
    if (GAME && GAME->state() == States::Playing) GAME->SetState(States::Lose);
}

void Game::HideAllMenus() {
    menuHome->Hide();
    menuGame->Hide();
    menuLose->Hide();
    menuWin->Hide();
}

void Game::Reset() {
    if (Map* current = map()) world().Destroy(&current->gameObject());
    _map.reset();
    _mapWanted = true;
    if (_deferNextMap) {
        _deferNextMap = false;
        MapBuildStep::Of(world()).Ask(*this);
        return;
    }
    BuildMap();
}

void Game::BuildMap() {
    if (!_mapWanted) return;
    _mapWanted = false;
    Map* tpl = RESOURCESMANAGER->GetMap();
    if (!tpl) {
        log::Error("Game: no map template to play; the round has no island");
        _map.reset();
        return;
    }
    GameObject* clone = world().Instantiate(tpl->gameObject(), &gameObject());
    _map = clone ? clone->GetComponent<Map>() : nullptr;
}

}  // namespace isle
