/*
 * Enters the shadow in its world's ViewRegistry on enable and takes it out on disable.
 */
#include "platform/view/BlobShadow.h"

#include "platform/view/ViewRegistry.h"

namespace isle {

void BlobShadow::OnEnable() { ViewRegistry::Of(world()).Add(this); }

void BlobShadow::OnDisable() {
    if (auto* r = world().FindSystem<ViewRegistry>()) r->Remove(this);
}

}  // namespace isle
