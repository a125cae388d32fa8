#pragma once
// The ring round the interface's white words.

#include <glm/vec4.hpp>

namespace isle {

// Near-black: over snow, sand or a pale sky white alone vanishes, and on a
// button or a dark backing the ring does no harm.
inline const glm::vec4 kTextOutline{0.03f, 0.04f, 0.08f, 0.9f};

}  // namespace isle
