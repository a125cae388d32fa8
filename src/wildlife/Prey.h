#pragma once
// The prey search that angry wildlife shares: the nearest active character
// strictly within `range` of `point`, or null. Every root object's tree is
// searched in hierarchy order, because the player's figure lives outside the
// game's object and the bots' inside it; a tie keeps the earlier character.

#include <glm/vec3.hpp>

namespace isle {

class Character;
class World;

Character* NearestCharacter(World& world, const glm::vec3& point, float range);

}  // namespace isle
