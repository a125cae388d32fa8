#pragma once
// The phase of a joystick gesture.

#include <cstdint>

namespace isle {

enum class e_Action : int32_t { BEGAN = 0, EXECUTING = 1, ENDED = 2 };

}  // namespace isle
