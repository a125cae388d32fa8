#pragma once
// Ready-made particle settings for the game's effects. Templates either copy
// one in code or write the same fields themselves.

#include <optional>
#include <string_view>

#include "platform/fx/ParticleSettings.h"

namespace isle::ParticlePresets {

// Soft brown puffs kicked up at the feet, looping while the figure walks.
ParticleSettings WalkingDust();
// A one-shot spray of bright sparks where a blow lands.
ParticleSettings HitSparks();
// A one-shot burst of square bits of a broken block, in its colour, falling under gravity.
ParticleSettings BlockBreakBits(const glm::vec4& colour = {0.55f, 0.42f, 0.28f, 1});
// A one-shot crown of white spray and foam thrown up where something drops into water.
ParticleSettings WaterSplash();

// "WalkingDust", "HitSparks", "BlockBreakBits" or "WaterSplash"; nothing for another name.
std::optional<ParticleSettings> ByName(std::string_view name);

}  // namespace isle::ParticlePresets
