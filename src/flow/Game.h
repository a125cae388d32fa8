#pragma once
// The game's top-level state machine. Every change raises onStateChange,
// then shows exactly one menu and ties the round to the rest of the game: the
// map is rebuilt on Home, round starts and ends are reported, and the saved
// level advances on a win.

#include "flow/States.h"
#include "foundation/QVBehaviour.h"
#include "platform/core/Event.h"

namespace isle {

class MenuHome;
class MenuGame;
class MenuLose;
class MenuWin;
class Map;

using StateChangeEvent = Event<States>;

class Game : public QVBehaviour {
    ISLE_COMPONENT(Game)
    Ref<MenuHome> menuHome;
    Ref<MenuGame> menuGame;
    Ref<MenuLose> menuLose;
    Ref<MenuWin> menuWin;

    void VisitFields(FieldVisitor& v) override;

    States state() const { return _state; }
    // Performs the transition; writing the current state again does nothing.
    void SetState(States v);
    StateChangeEvent& onStateChange() { return _onStateChange; }

    Map* map() const { return _map.get(); }
    void SetMap(Map* m);

    // Accepted only while Playing, so the first end of a round stands.
    void Win();
    void Lose();
    void HideAllMenus();
    // Replaces the current map with a fresh clone of the template to play.
    // The Home of the first frame has its clone made at the next frame's
    // start instead (MapBuildStep), or earlier by BuildMap; until then map()
    // is null.
    void Reset();
    // Makes the clone that Reset put off, if it is not made yet.
    void BuildMap();

    void Awake() override;
    void Start() override;

private:
    // One event-log line per finished round, after its menu has counted it.
    void EmitRoundEnd(const char* result);
    States _state = States::None;
    StateChangeEvent _onStateChange;
    Ref<Map> _map;
    bool _mapWanted = false;     // Reset has asked for a clone that BuildMap has not made
    bool _deferNextMap = false;  // the next Reset leaves its clone to the next frame
    // The round being played: when it began, its level and its island.
    double _roundStart = 0;
    int _roundLevel = 0;
    std::string _roundMap;
};

}  // namespace isle
