#pragma once
// Registers the particle component types with a component registry, so
// that templates can name them.

namespace isle {

class ComponentRegistry;

void RegisterFxComponents(ComponentRegistry& registry);

}  // namespace isle
