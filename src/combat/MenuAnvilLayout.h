#pragma once
// The anvil menu's widgets: a titled grid of four crafting rows (Wood, Stone,
// Gold and Diamond arrows), laid out in the interface's reference units over
// the round's screen, between the figure and the sticks. Built hidden; the
// player's figure opens it at an anvil.

namespace isle {

class World;
class GameObject;
class MenuAnvil;

// Builds the menu under `roundScreen` (the round's menu object) and wires its rows.
MenuAnvil& BuildMenuAnvil(World& world, GameObject& roundScreen);

}  // namespace isle
