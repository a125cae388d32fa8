/*
 * Makes one Register call per camera component type, so a type added to the rig needs its own line
 * here.
 */
#include "platform/camera/CameraComponents.h"

#include "platform/camera/Camera.h"
#include "platform/camera/CameraBrain.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/content/ComponentRegistry.h"

namespace isle {

void RegisterCameraComponents(ComponentRegistry& r) {
    r.Register<Camera>();
    r.Register<VirtualCamera>();
    r.Register<CameraBrain>();
}

}  // namespace isle
