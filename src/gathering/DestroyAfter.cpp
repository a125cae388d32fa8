/*
 * Destroys its object `seconds` after Start, not after creation.
 */
#include "gathering/DestroyAfter.h"

#include "platform/core/World.h"

namespace isle {

void DestroyAfter::Start() {
    Invoke([this] { world().Destroy(&gameObject()); }, seconds);
}

}  // namespace isle
