#pragma once
// Builds a template object tree from a content file:
//
//   {"object": {
//      "name": "Map0", "id": "root", "tag": "Untagged", "layer": 0, "active": true,
//      "position": [0, 0, 0], "rotation": [0, 0, 0], "scale": [1, 1, 1],
//      "components": [{"type": "Map", "enabled": true, "spawnContainer": {"ref": "Spawns"}}],
//      "children": [ ... ],
//      "instance": "Props/Tree",            // optional: start from a copy of another template
//      "generate": {"type": "...", ...}     // optional: expanded by a registered generator
//   }}
//
// Field values follow FieldJson.h. Any error (bad JSON, unknown component type
// or field, wrong value type, a number out of range, nesting past kMaxDepth,
// dangling reference) is logged with the file name and the JSON path, and the
// whole template is refused: a half-built template would fail later, far from
// its cause. A missing or broken asset is the exception: only the field that
// names it is left empty (FieldJson.h).

#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace isle {

class World;
class Resources;
class GameObject;
class Component;

class TemplateLoader {
public:
    // Objects nest at most this deep in one file; deeper is a content error.
    static constexpr int kMaxDepth = 64;
    // Positions lie within this distance of their parent on each axis, so that
    // whatever turns them into grid cells later stays within int.
    static constexpr double kMaxCoordinate = 1e6;
    static constexpr const char* kMaxCoordinateText = "1000000";

    TemplateLoader(World& world, Resources& resources, std::string fileName)
        : world_(world), resources_(resources), file_(std::move(fileName)) {}

    // The root of the new template tree, or null (errors logged).
    GameObject* Load(const std::string& text);
    const std::vector<std::string>& errors() const { return errors_; }

private:
    struct PendingComponent {
        Component* component;
        const nlohmann::json* json;
        std::string path;
    };
    GameObject* Build(const nlohmann::json& node, GameObject* parent, const std::string& path, int depth);
    void ApplyPlacement(const nlohmann::json& node, GameObject& object, const std::string& path);

    World& world_;
    Resources& resources_;
    std::string file_;
    std::vector<std::string> errors_;
    std::vector<PendingComponent> pending_;
    std::vector<std::pair<std::string, GameObject*>> ids_;
    GameObject* root_ = nullptr;

    friend class TemplateRefs;
};

}  // namespace isle
