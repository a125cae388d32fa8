/*
 * Finds the body once in Start and pushes it down each step; without one it does nothing.
 */
#include "wildlife/Gravity.h"

#include "platform/bodies/Rigidbody.h"
#include "platform/core/GameObject.h"

namespace isle {

void Gravity::Start() { rb = GetComponent<Rigidbody>(); }

void Gravity::FixedUpdate() {
    if (Rigidbody* body = rb.get()) body->AddForce(glm::vec3(0, -1, 0) * force, ForceMode::Force);
}

}  // namespace isle
