#pragma once
// The game's sound effects, synthesised rather than shipped: a pop, two axe
// chops, three pick strikes, a falling tree and three footsteps on each of
// five grounds. Each is a fixed recipe with a fixed seed, so a name always
// gives the same samples (mono, 16-bit, kEffectRate). Making all of them
// takes a few milliseconds; SoundManager spreads the work over the frames
// after the first one.

#include <optional>
#include <span>
#include <string_view>

#include "platform/content/AudioClip.h"

namespace isle {

inline constexpr int kEffectRate = 22050;  // every effect's content sits well below 11 kHz

// Every effect's name, as SoundManager::PlayEffect takes it ("Footstep_Snow2").
std::span<const std::string_view> EffectSoundNames();
// The clip named `name` (its name set to it), or none for a name not listed.
std::optional<AudioClip> MakeEffectSound(std::string_view name);

}  // namespace isle
