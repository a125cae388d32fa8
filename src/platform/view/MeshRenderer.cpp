/*
 * Keeps the renderer in its world's ViewRegistry while enabled, and creates a first material when
 * one is needed for writing.
 */
#include "platform/view/MeshRenderer.h"

#include "platform/view/ViewRegistry.h"

namespace isle {

// The reference lasts only until materials is resized or reassigned.
Material& MeshRenderer::material() {
    if (materials.empty()) materials.emplace_back();
    return materials.front();
}

void MeshRenderer::SetTransparent(bool on) {
    material().renderQueue = on ? Material::kQueueTransparent : Material::kQueueGeometry;
}

void MeshRenderer::OnEnable() { ViewRegistry::Of(world()).Add(this); }

void MeshRenderer::OnDisable() {
    if (auto* r = world().FindSystem<ViewRegistry>()) r->Remove(this);
}

}  // namespace isle
