/*
 * Turns the object a little each frame: 0.02 s at speed 100 adds 2 degrees.
 */
#include "wildlife/AutoRotate.h"

#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace isle {

void AutoRotate::Update() { transform().Rotate({0, _speed * time().deltaTime, 0}); }

}  // namespace isle
