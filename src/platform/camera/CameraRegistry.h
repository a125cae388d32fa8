#pragma once
// The enabled cameras and virtual cameras of one world, in the order they
// were enabled, so the one rendered and the one live can be picked without
// walking the scene. Made on first use (CameraRegistry::Of) and owned by the
// world; the components register themselves while enabled.

#include <cstdint>
#include <vector>

#include "platform/core/World.h"

namespace isle {

class Camera;
class VirtualCamera;

class CameraRegistry final : public WorldSystem {
public:
    explicit CameraRegistry(World&) {}
    static CameraRegistry& Of(World& world) { return world.GetOrCreateSystem<CameraRegistry>(); }

    // The enabled camera with the highest depth; among equals the one enabled last.
    Camera* CurrentCamera() const;
    // The enabled virtual camera with the highest priority; among equals the one enabled last.
    VirtualCamera* LiveVirtualCamera() const;
    // Steps every enabled virtual camera once this frame (later calls in the same frame do nothing).
    void UpdateVirtualCameras();

    const std::vector<VirtualCamera*>& virtualCameras() const { return virtualCameras_; }

private:
    friend class Camera;
    friend class VirtualCamera;
    template <class T>
    static void Add(std::vector<T*>& list, T* item) {
        std::erase(list, item);
        list.push_back(item);  // the end of the list is the most recently enabled
    }

    std::vector<Camera*> cameras_;
    std::vector<VirtualCamera*> virtualCameras_;
};

}  // namespace isle
