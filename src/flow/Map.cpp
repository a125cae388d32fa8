#include "flow/Map.h"

#include "platform/core/GameObject.h"

namespace isle {

void Map::Start() { gameObject().SetActive(false); }

}  // namespace isle
