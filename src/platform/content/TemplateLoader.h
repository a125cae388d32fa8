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
// or field, wrong value type, dangling reference) is logged with the file name
// and the JSON path, and the whole template is refused: a half-built template
// would fail later, far from its cause.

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
    GameObject* Build(const nlohmann::json& node, GameObject* parent, const std::string& path);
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
