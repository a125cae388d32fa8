#pragma once
// Registers the animation component types with a component registry, so
// that templates can name them.

namespace isle {

class ComponentRegistry;

void RegisterAnimComponents(ComponentRegistry& registry);

}  // namespace isle
