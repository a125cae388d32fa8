/*
 * Keeps the block in its world's ViewRegistry while enabled, and re-enters it on Refresh.
 */
#include "platform/view/BlockRenderer.h"

#include "platform/view/ViewRegistry.h"

namespace isle {

void BlockRenderer::OnEnable() { ViewRegistry::Of(world()).AddBlock(*this); }

void BlockRenderer::OnDisable() {
    if (auto* r = world().FindSystem<ViewRegistry>()) r->RemoveBlock(*this);
}

void BlockRenderer::Refresh() {
    // Without this test, Refresh would add a block that holds no cell.
    if (!placed_) return;
    ViewRegistry& r = ViewRegistry::Of(world());
    r.RemoveBlock(*this);
    r.AddBlock(*this);
}

}  // namespace isle
