/*
 * A content file becomes an object tree in two passes. Build walks the JSON depth first, creates
 * objects and components, and queues each component with its JSON; Load then reads the queued
 * fields, when the whole tree stands, so a reference may name an object further down the file.
 * Errors collect in one list while work goes on, so a single run can report several, and one is
 * enough to destroy the tree. The queue, ids, errors and root are not reset, so a loader serves
 * one Load.
 */
#include "platform/content/TemplateLoader.h"

#include <nlohmann/json.hpp>

#include "platform/content/ComponentRegistry.h"
#include "platform/content/FieldJson.h"
#include "platform/content/Resources.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace isle {

using nlohmann::json;

// Resolves references inside the file being loaded and to other resources.
class TemplateRefs : public FieldReadContext {
public:
    explicit TemplateRefs(TemplateLoader& loader) : loader_(loader) {}

    // Four forms are understood: another template by path, "." for this file's root, "#id", and a
    // path of child names from the root. Failure returns null with the reason in error.
    GameObject* ResolveObject(const json& v, std::string& error) override {
        // Requiring a single key keeps the forms apart: an object with both "template" and "ref"
        // fails here and again below, and so is reported.
        if (auto t = v.find("template"); t != v.end() && v.size() == 1) {
            if (!t->is_string()) {
                error = "a template reference needs a path string";
                return nullptr;
            }
            GameObject* root = loader_.resources_.LoadTemplate(t->get<std::string>());
            if (!root) error = "template '" + t->get<std::string>() + "' is missing or invalid";
            return root;
        }
        auto r = v.find("ref");
        if (r == v.end() || v.size() != 1 || !r->is_string()) {
            error = "expected {\"ref\": \"path\"} or {\"template\": \"path\"}";
            return nullptr;
        }
        const std::string& path = r->get_ref<const std::string&>();
        if (path == ".") return loader_.root_;
        if (!path.empty() && path[0] == '#') {
            // The ids stand in Build order, parents before children, and the first match wins when
            // an id is repeated. Ids inside an instanced template are not listed, as that file has
            // its own loader state.
            for (auto& [id, object] : loader_.ids_)
                if (id == path.substr(1)) return object;
            error = "no object with id '" + path.substr(1) + "' in this file";
            return nullptr;
        }
        // The root's own name is not part of the path: "Spawns/A" takes the root's child Spawns,
        // then its child A. Among siblings of the same name the first is taken. Names are compared
        // as they stand in the built tree, not as written in the JSON.
        GameObject* at = loader_.root_;
        size_t start = 0;
        while (at && start <= path.size()) {
            size_t end = path.find('/', start);
            std::string segment = path.substr(start, end == std::string::npos ? std::string::npos : end - start);
            GameObject* next = nullptr;
            for (Transform* child : at->transform().children())
                if (child->gameObject().name() == segment) {
                    next = &child->gameObject();
                    break;
                }
            at = next;
            if (end == std::string::npos) break;
            start = end + 1;
        }
        if (!at) error = "no object at '" + path + "' in this file";
        return at;
    }

    // A missing or broken asset costs its own field only, never the whole
    // file: one bad icon must not take a catalogue of figures with it. One
    // line says so: the decoder's for a broken file, this one for a missing one.
    std::shared_ptr<const void> ResolveAsset(const char* type, const std::string& path, std::string&) override {
        Resources& resources = loader_.resources_;
        if (!resources.HasAssetFile(type, path)) {
            log::Error("Content error in " + loader_.file_ + ": " + type + " '" + path +
                       "' is missing; what refers to it is left empty");
            return nullptr;
        }
        return resources.LoadAsset(type, path);
    }

private:
    TemplateLoader& loader_;
};

namespace {

// A single number fills all three axes, so 2 reads as (2, 2, 2). On false, out may be partly
// overwritten, so callers use it only on true.
bool ReadVec3(const json& v, glm::vec3& out, double limit) {
    float f = 0;
    if (v.is_number()) {
        if (!ReadContentFloat(v, f, limit)) return false;
        out = glm::vec3(f);
        return true;
    }
    if (!v.is_array() || v.size() != 3) return false;
    for (int i = 0; i < 3; ++i)
        if (!ReadContentFloat(v[i], out[i], limit)) return false;
    return true;
}

}  // namespace

GameObject* TemplateLoader::Load(const std::string& text) {
    // Parsed as a string_view, as every other JSON text of the program, so
    // that the page carries one instantiation of the parser, not two.
    json doc = json::parse(std::string_view(text), nullptr, false);
    // With exceptions turned off, the parser reports bad text as a discarded value instead of
    // throwing.
    if (doc.is_discarded()) {
        errors_.push_back("not valid JSON");
    } else if (!doc.is_object() || !doc.contains("object") || !doc["object"].is_object()) {
        errors_.push_back("/: expected {\"object\": {...}} at the top level");
    } else {
        root_ = Build(doc["object"], nullptr, "/object", 1);
        TemplateRefs refs(*this);
        // The queued pointers lead into doc, so this must finish before doc goes out of scope. It
        // runs even after errors in Build, to report faulty fields in the same pass. The last
        // argument names the two keys Build has already handled.
        for (auto& p : pending_) {
            ReadFields([&](FieldVisitor& v) { p.component->VisitFields(v); }, *p.json, p.path, refs, errors_,
                       {"type", "enabled"});
        }
    }
    if (errors_.empty()) return root_;
    for (const std::string& e : errors_) log::Error("Content error in " + file_ + ": " + e);
    // There is no root when the text failed before Build. Otherwise the flush carries out the
    // destruction now, so the refused tree is gone before the caller gets null.
    if (root_) {
        world_.Destroy(root_);
        world_.FlushDestroyed();
    }
    return nullptr;
}

void TemplateLoader::ApplyPlacement(const json& node, GameObject& o, const std::string& path) {
    Transform& t = o.transform();
    glm::vec3 v;
    // A key that is absent leaves the transform alone, so an instanced object keeps the placement
    // it was copied with.
    if (auto it = node.find("position"); it != node.end()) {
        if (ReadVec3(*it, v, kMaxCoordinate))
            t.SetLocalPosition(v);
        else
            errors_.push_back(path + "/position: expected [x, y, z], each within " + kMaxCoordinateText);
    }
    if (auto it = node.find("rotation"); it != node.end()) {
        // ReadVec3 also accepts a bare number, which makes sense for a scale but not for Euler
        // angles, hence the array test.
        if (ReadVec3(*it, v, kMaxContentFloat) && it->is_array())
            t.SetLocalRotation(Transform::EulerToQuat(v));
        else
            errors_.push_back(path + "/rotation: expected Euler angles [x, y, z]");
    }
    if (auto it = node.find("scale"); it != node.end()) {
        if (ReadVec3(*it, v, kMaxContentFloat))
            t.SetLocalScale(v);
        else
            errors_.push_back(path + "/scale: expected [x, y, z] or a number");
    }
}

GameObject* TemplateLoader::Build(const json& node, GameObject* parent, const std::string& path, int depth) {
    static const char* const kKeys[] = {"name",     "id",       "tag",        "layer",    "active",  "position",
                                        "rotation", "scale",    "components", "children", "instance", "generate"};
    // Unknown keys are errors, so a misspelling such as "positon" refuses the file rather than
    // being silently ignored.
    for (auto it = node.begin(); it != node.end(); ++it) {
        bool known = false;
        for (const char* k : kKeys) known = known || it.key() == k;
        if (!known) errors_.push_back(path + "/" + it.key() + ": not an object property");
    }

    GameObject* o = nullptr;
    // The copy is made first so that the keys handled below override what it brought along.
    if (auto it = node.find("instance"); it != node.end()) {
        GameObject* source = it->is_string() ? resources_.LoadTemplate(it->get<std::string>()) : nullptr;
        if (!source) {
            errors_.push_back(path + "/instance: template " + (it->is_string() ? "'" + it->get<std::string>() + "'" : std::string("path")) +
                              " is missing or invalid");
        } else {
            o = world_.InstantiateTemplate(*source, parent);
        }
    }
    // After a failed instance an empty object takes its place, so the rest of the node and its
    // children can still be checked.
    if (!o) o = &world_.CreateTemplateObject("Object", parent);

    if (auto it = node.find("name"); it != node.end()) {
        if (it->is_string())
            o->SetName(it->get<std::string>());
        else
            errors_.push_back(path + "/name: expected a string");
    }
    if (auto it = node.find("id"); it != node.end()) {
        if (it->is_string())
            ids_.emplace_back(it->get<std::string>(), o);
        else
            errors_.push_back(path + "/id: expected a string");
    }
    if (auto it = node.find("tag"); it != node.end()) {
        if (it->is_string())
            o->SetTag(it->get<std::string>());
        else
            errors_.push_back(path + "/tag: expected a string");
    }
    if (auto it = node.find("layer"); it != node.end()) {
        if (it->is_number_integer() && it->get<int>() >= 0 && it->get<int>() <= 31)
            o->SetLayer(it->get<int>());
        else
            errors_.push_back(path + "/layer: expected an integer from 0 to 31");
    }
    if (auto it = node.find("active"); it != node.end()) {
        if (it->is_boolean())
            o->SetActive(it->get<bool>());
        else
            errors_.push_back(path + "/active: expected true or false");
    }
    ApplyPlacement(node, *o, path);
    // Only the outermost call finds root_ null, because it gets here before it descends into
    // children.
    if (!root_) root_ = o;

    if (auto it = node.find("components"); it != node.end()) {
        if (!it->is_array()) errors_.push_back(path + "/components: expected a list");
        // The list test sits in the loop condition, so a value of another type is reported once
        // and then skipped.
        for (size_t i = 0; it->is_array() && i < it->size(); ++i) {
            const json& c = (*it)[i];
            std::string cpath = path + "/components/" + std::to_string(i);
            if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) {
                errors_.push_back(cpath + ": expected {\"type\": \"ComponentName\", ...}");
                continue;
            }
            auto component = world_.components().Create(c["type"].get<std::string>());
            if (!component) {
                errors_.push_back(cpath + "/type: unknown component type '" + c["type"].get<std::string>() + "'");
                continue;
            }
            // The component has no object yet, so SetEnabled merely stores the flag and calls
            // nothing in the world.
            if (auto e = c.find("enabled"); e != c.end()) {
                if (e->is_boolean())
                    component->SetEnabled(e->get<bool>());
                else
                    errors_.push_back(cpath + "/enabled: expected true or false");
            }
            Component& added = o->AddComponent(std::move(component));
            // Fields wait for the second pass; cpath goes along so that their errors can name the
            // place in the file.
            pending_.push_back({&added, &c, cpath});
        }
    }
    // The generator sees the object with its components attached but their authored fields still
    // unread, and before the listed children exist. It adds its errors to the same list, so they
    // refuse the file too.
    if (auto it = node.find("generate"); it != node.end()) {
        const Resources::Generator* g = nullptr;
        if (it->is_object() && it->contains("type") && (*it)["type"].is_string())
            g = resources_.FindGenerator((*it)["type"].get<std::string>());
        if (g)
            (*g)(*it, *o, path + "/generate", errors_);
        else
            errors_.push_back(path + "/generate: expected {\"type\": <a known generator>, ...}");
    }
    if (auto it = node.find("children"); it != node.end()) {
        if (!it->is_array()) errors_.push_back(path + "/children: expected a list");
        // Each level costs a stack frame here and in every later walk of the
        // tree, so the nesting is bounded; real content stays far below it.
        if (it->is_array() && !it->empty() && depth >= kMaxDepth) {
            errors_.push_back(path + "/children: objects nested deeper than " + std::to_string(kMaxDepth) + " levels");
            return o;
        }
        for (size_t i = 0; it->is_array() && i < it->size(); ++i) {
            if (!(*it)[i].is_object()) {
                errors_.push_back(path + "/children/" + std::to_string(i) + ": expected an object");
                continue;
            }
            // The result can be dropped, since the child hangs from o. Skipped entries keep their
            // index, so paths match the file.
            Build((*it)[i], o, path + "/children/" + std::to_string(i), depth + 1);
        }
    }
    return o;
}

}  // namespace isle
