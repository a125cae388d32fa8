#pragma once
// The enabled particle systems of one world, in the order they were enabled,
// so that a frame gathers the live particles without walking every object
// and asking each of its components what type it is. Made on first use
// (ParticleRegistry::Of) and owned by the world; the systems register
// themselves while enabled (a disabled one holds no particles anyway).

#include <vector>

#include "platform/core/World.h"

namespace isle {

class ParticleSystem;

class ParticleRegistry final : public WorldSystem {
public:
    explicit ParticleRegistry(World&) {}
    static ParticleRegistry& Of(World& world) { return world.GetOrCreateSystem<ParticleRegistry>(); }

    const std::vector<ParticleSystem*>& systems() const { return systems_; }

private:
    friend class ParticleSystem;
    void Add(ParticleSystem* system);
    void Remove(ParticleSystem* system);

    std::vector<ParticleSystem*> systems_;
};

}  // namespace isle
