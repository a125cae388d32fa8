/*
 * Registers the gathering component types with the registry it is given.
 */
#include "gathering/GatheringComponents.h"

#include "gathering/Block.h"
#include "gathering/Box.h"
#include "gathering/BreakBehaviour.h"
#include "gathering/BreakableBlock.h"
#include "gathering/BuildController.h"
#include "gathering/DestroyAfter.h"
#include "gathering/Inventory.h"
#include "gathering/ItemController.h"
#include "gathering/Pickup.h"
#include "gathering/Tree.h"
#include "platform/content/ComponentRegistry.h"

namespace isle {

// A new component type needs its own line here for this call to register it. Breakable has none:
// it is the base that Box and BreakableBlock extend.
void RegisterGatheringComponents(ComponentRegistry& r) {
    r.Register<Block>();
    r.Register<Inventory>();
    r.Register<Pickup>();
    r.Register<Box>();
    r.Register<Tree>();
    r.Register<BreakableBlock>();
    r.Register<BreakBehaviour>();
    r.Register<ItemController>();
    r.Register<BuildController>();
    r.Register<DestroyAfter>();
}

}  // namespace isle
