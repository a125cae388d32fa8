#pragma once
// Material: how a MeshRenderer's mesh is shaded, as named properties in the
// manner of a standard lit shader: colours ("_Color" tints the mesh's
// tint-masked parts, its alpha is the opacity), floats ("_Mode"), integers
// ("_ZWrite"), shader keywords and a render queue. Every MeshRenderer holds
// its own instances (cloning copies them), so changing one object's material
// never changes another's.
//
// What the renderer reads: "_Color"; the render queue (at or past
// kQueueTransparent: blended, drawn after opaque geometry, back to front,
// without depth writes); and the figure recolours "_Skin", "_Hair",
// "_Trousers" and "_Shoes" on the character meshes. Other properties are kept
// for the game's own use.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec4.hpp>

#include "platform/core/Fields.h"

namespace isle {

struct MaterialColor {
    std::string name;
    glm::vec4 value{1.0f};
    void VisitFields(FieldVisitor& v) {
        v("name", name);
        v("value", value);
    }
};

struct MaterialFloat {
    std::string name;
    float value = 0.0f;
    void VisitFields(FieldVisitor& v) {
        v("name", name);
        v("value", value);
    }
};

struct MaterialInt {
    std::string name;
    int32_t value = 0;
    void VisitFields(FieldVisitor& v) {
        v("name", name);
        v("value", value);
    }
};

struct Material {
    static constexpr int32_t kQueueGeometry = 2000;
    static constexpr int32_t kQueueTransparent = 3000;
    static constexpr const char* kMainColor = "_Color";

    std::string name;
    std::vector<MaterialColor> colors;
    std::vector<MaterialFloat> floats;
    std::vector<MaterialInt> ints;
    std::vector<std::string> keywords;  // the enabled ones
    int32_t renderQueue = kQueueGeometry;

    void VisitFields(FieldVisitor& v) {
        v("name", name);
        v("colors", colors);
        v("floats", floats);
        v("ints", ints);
        v("keywords", keywords);
        v("renderQueue", renderQueue);
    }

    bool HasColor(std::string_view property) const;
    glm::vec4 GetColor(std::string_view property, glm::vec4 fallback = glm::vec4(1.0f)) const;
    void SetColor(std::string_view property, glm::vec4 value);
    bool HasFloat(std::string_view property) const;
    float GetFloat(std::string_view property, float fallback = 0.0f) const;
    void SetFloat(std::string_view property, float value);
    bool HasInt(std::string_view property) const;
    int32_t GetInt(std::string_view property, int32_t fallback = 0) const;
    void SetInt(std::string_view property, int32_t value);
    void EnableKeyword(std::string_view keyword);
    void DisableKeyword(std::string_view keyword);
    bool IsKeywordEnabled(std::string_view keyword) const;

    // "_Color", white when unset.
    glm::vec4 color() const { return GetColor(kMainColor); }
    void SetColor(glm::vec4 value) { SetColor(kMainColor, value); }
    bool transparent() const { return renderQueue >= kQueueTransparent; }
};

}  // namespace isle
