#pragma once
// Registers the scene's render components (MeshRenderer, BlockRenderer,
// BlobShadow) so that content can use them. Call before any template that
// uses them is loaded; headless worlds need it too, since the same content
// loads there.

namespace isle {

class ComponentRegistry;

void RegisterViewComponents(ComponentRegistry& registry);

}  // namespace isle
