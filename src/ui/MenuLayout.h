#pragma once
// The menus as the player sees them: one screen-space canvas under the game
// object, each menu a full-screen panel of widgets laid out in the interface's
// reference units (1248 x 2688, origin lower-left). The menus' components are
// wired to their widgets here; what the widgets do is the menus' business.

namespace isle {

class World;
class GameObject;
class Game;
class GamePersistentData;

// Builds the four menus (hidden) under `gameObject` and hands them to `game`.
void BuildMenus(World& world, GameObject& gameObject, Game& game);
// Adds the row of character entries to the home menu, one per character
// template of the catalogues; call once the catalogues are loaded.
void BuildCharacterSelection(World& world, Game& game, GamePersistentData& catalogues);
// Builds the services layer's settings panel (hidden) under `services`.
void BuildSettingsPanel(World& world, GameObject& services);

}  // namespace isle
