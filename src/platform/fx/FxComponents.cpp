/*
 * Hands the registry its one particle component type, ParticleSystem, by template argument.
 */
#include "platform/fx/FxComponents.h"

#include "platform/content/ComponentRegistry.h"
#include "platform/fx/ParticleSystem.h"

namespace isle {

void RegisterFxComponents(ComponentRegistry& r) { r.Register<ParticleSystem>(); }

}  // namespace isle
