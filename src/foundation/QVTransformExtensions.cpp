/*
 * Resets a node's placement in local or world terms, returning the node for chaining.
 */
#include "foundation/QVTransformExtensions.h"

namespace isle {

Transform& QVTransformExtensions::ResetLocalTransform(Transform& that) {
    that.SetLocalPosition(glm::vec3(0));
    that.SetLocalRotation(glm::quat(1, 0, 0, 0));
    that.SetLocalScale(glm::vec3(1));
    return that;
}

Transform& QVTransformExtensions::ResetWorldTransform(Transform& that) {
    that.SetLocalScale(glm::vec3(1));
    // Quaternion arguments start with w, so this is the identity rotation.
    that.SetRotation(glm::quat(1, 0, 0, 0));
    that.SetPosition(glm::vec3(0));
    return that;
}

}  // namespace isle
