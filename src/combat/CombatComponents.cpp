/*
 * Hands the combat component types to the given registry one by one; a new combat component needs
 * its own line here before templates can use it.
 */
#include "combat/CombatComponents.h"

#include "combat/Anvil.h"
#include "combat/Arrow.h"
#include "combat/BowController.h"
#include "combat/Melee.h"
#include "combat/MenuAnvil.h"
#include "platform/content/ComponentRegistry.h"

namespace isle {

void RegisterCombatComponents(ComponentRegistry& r) {
    r.Register<Arrow>();
    r.Register<BowController>();
    r.Register<Melee>();
    r.Register<Anvil>();
    r.Register<MenuAnvil>();
}

}  // namespace isle
