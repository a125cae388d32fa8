/*
 * Keeps a duplicate-free list of non-owning pointers.
 */
#include "platform/fx/ParticleRegistry.h"

#include <algorithm>

namespace isle {

void ParticleRegistry::Add(ParticleSystem* system) {
    // A system added again moves to the end.
    std::erase(systems_, system);
    systems_.push_back(system);
}

void ParticleRegistry::Remove(ParticleSystem* system) { std::erase(systems_, system); }

}  // namespace isle
