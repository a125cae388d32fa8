#pragma once
// Where things spawned during a round belong: the current map's object, so
// that rebuilding the map discards them. Outside a round (a test world
// without a game) the nearest Map above `near` stands in, else the scene root.

namespace isle {

class Component;
class GameObject;
class Map;

Map* RoundMap(const Component& near);
GameObject* RoundMapObject(const Component& near);

}  // namespace isle
