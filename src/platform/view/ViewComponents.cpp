/*
 * Registers the view component types with the registry it is given; a further type needs its own
 * line here.
 */
#include "platform/view/ViewComponents.h"

#include "platform/content/ComponentRegistry.h"
#include "platform/view/BlobShadow.h"
#include "platform/view/BlockRenderer.h"
#include "platform/view/MeshRenderer.h"

namespace isle {

void RegisterViewComponents(ComponentRegistry& registry) {
    registry.Register<MeshRenderer>();
    registry.Register<BlockRenderer>();
    registry.Register<BlobShadow>();
}

}  // namespace isle
