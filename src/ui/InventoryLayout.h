#pragma once
// The inventory bar as the round's screen shows it: the resource rows along
// the top beside the back button, the selected arrow and the arrow buttons
// along the bottom under the sticks. Row and button backgrounds are plain
// rectangles, so the bar adds draw calls only for the icons it shows.

namespace isle {

class World;
class GameObject;
class UI_Inventory;

// Builds the bar, its containers and its two templates under `roundScreen`.
UI_Inventory& BuildInventoryBar(World& world, GameObject& roundScreen);

}  // namespace isle
