#pragma once
// The colour rules of the UI that a player's eyes judge: how a widget under a
// disabled button is washed out, and how far apart two colours are to read
// (relative luminance and contrast ratio, as the usual accessibility
// guidelines define them for sRGB). The renderer's bridge draws with the
// first; tests hold the UI's colours to the second.

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace isle {

// A colour under a button that is not interactable: towards grey and darker,
// as phones show them. Alpha is kept.
glm::vec4 GreyedColour(glm::vec4 colour);

// Relative luminance of an sRGB colour (components 0..1): 0 black, 1 white.
float RelativeLuminance(glm::vec3 srgb);

// (lighter + 0.05) / (darker + 0.05): 1 for equal colours, 21 for black on white.
// Body text wants at least 4.5.
float ContrastRatio(glm::vec3 a, glm::vec3 b);

// `over` drawn with its alpha on an opaque `under`.
glm::vec3 Composite(glm::vec4 over, glm::vec3 under);

}  // namespace isle
