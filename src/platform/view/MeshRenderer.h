#pragma once
// MeshRenderer: draws one of the built-in meshes ("cube", "tree",
// "character.head", "bow": see bridge/MeshLibrary.h) at its object's world
// placement while it is enabled on an active object. The mesh is modelled in
// the object's own frame (figure parts about their joint), scaled by the
// transform. Shading comes from the first of `materials` (white and opaque
// when there is none); the list holds this renderer's own instances.

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/view/Material.h"

namespace isle {

class MeshRenderer final : public Component {
    ISLE_COMPONENT(MeshRenderer)

    std::string mesh;
    std::vector<Material> materials;

    void VisitFields(FieldVisitor& v) override {
        v("mesh", mesh);
        v("materials", materials);
    }

    // The first material, made (white, opaque) if the list is empty.
    Material& material();
    const Material* firstMaterial() const { return materials.empty() ? nullptr : &materials.front(); }
    glm::vec4 color() const { return materials.empty() ? glm::vec4(1.0f) : materials.front().color(); }
    void SetColor(glm::vec4 c) { material().SetColor(c); }
    bool transparent() const { return !materials.empty() && materials.front().transparent(); }
    // Opaque <-> transparent through the first material's render queue.
    void SetTransparent(bool on);

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace isle
