#pragma once
// The scene the game starts with: the services layer's entry object first,
// then the game and its four menus, the managers, and the player and camera.
// The order is the order of their creation steps, which the registry relies on.

namespace isle {

class World;
class ComponentRegistry;

// Every component type that content files may name.
void RegisterGameComponents(ComponentRegistry& registry);

// Builds the start-up scene in `world`. The game enters Home on the first frame.
void BuildStartupScene(World& world);

}  // namespace isle
