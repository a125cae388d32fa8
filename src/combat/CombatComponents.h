#pragma once
// Registers the combat components (bow, arrows, melee, anvils and their menu)
// for content files. Call before loading templates that use them (the
// start-up scene does).

namespace isle {

class ComponentRegistry;

void RegisterCombatComponents(ComponentRegistry& r);

}  // namespace isle
