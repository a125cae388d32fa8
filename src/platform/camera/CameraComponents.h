#pragma once
// Registers the camera rig's component types with a component registry, so
// that scenes and templates can name them.

namespace isle {

class ComponentRegistry;

void RegisterCameraComponents(ComponentRegistry& registry);

}  // namespace isle
