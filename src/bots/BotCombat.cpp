#include "bots/BotCombat.h"

#include "flow/Map.h"
#include "platform/core/GameObject.h"

namespace isle {

std::vector<GameObject*> NoBotCombat::Anvils(Map& map) {
    std::vector<GameObject*> out;
    for (Transform* node : map.transform().children()) {
        GameObject& container = node->gameObject();
        if (container.name() != "Anvils" || container.isDestroyPending()) continue;
        for (Transform* anvil : container.transform().children())
            if (!anvil->gameObject().isDestroyPending()) out.push_back(&anvil->gameObject());
    }
    return out;
}

std::shared_ptr<BotCombat> MakeBotCombat() { return std::make_shared<NoBotCombat>(); }

}  // namespace isle
