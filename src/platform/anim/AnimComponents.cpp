/*
 * Adds Animator, the one component type registered here, to the given registry.
 */
#include "platform/anim/AnimComponents.h"

#include "platform/anim/Animator.h"
#include "platform/content/ComponentRegistry.h"

namespace isle {

void RegisterAnimComponents(ComponentRegistry& r) { r.Register<Animator>(); }

}  // namespace isle
