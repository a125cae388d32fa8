#pragma once
// Registers the UI widget types with a component registry, so that content
// (menu layouts, figure templates) can name them.

namespace isle {

class ComponentRegistry;

void RegisterUiComponents(ComponentRegistry& registry);

}  // namespace isle
