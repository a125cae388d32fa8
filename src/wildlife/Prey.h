#pragma once
// The prey search that angry wildlife shares: the nearest active character
// strictly within `range` of `point`, or null, from the world's roster of
// characters. A tie keeps the character earlier in hierarchy order (the root
// objects in creation order, each tree depth first): the player's figure lives
// outside the game's object and the bots' inside it.

#include <glm/vec3.hpp>

namespace isle {

class Character;
class World;

Character* NearestCharacter(World& world, const glm::vec3& point, float range);

}  // namespace isle
