/*
 * Moves values between parsed JSON and live C++ fields, guided by FieldType descriptions instead
 * of code written per type. For reading, ReadFields lets the owner visit its fields, a visitor
 * looks each name up in the JSON object, and ReadField stores the value according to its kind,
 * recursing for records and lists. A bad value does not stop the read: a message starting with the
 * slash-separated path joins the shared `errors` list, so callers must check that list, as there
 * is no return value. Finding objects and assets is left to the FieldReadContext. The writing half
 * walks the same descriptions in the other direction.
 */
#include "platform/content/FieldJson.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdio>

#include "platform/core/GameObject.h"

namespace isle {
namespace {

using nlohmann::json;

// Integers and other numbers are named apart so that 1.5 in an integer field reads "expected an
// integer, got a number".
std::string Describe(const json& v) {
    switch (v.type()) {
        case json::value_t::null: return "null";
        case json::value_t::boolean: return "a boolean";
        case json::value_t::number_integer:
        case json::value_t::number_unsigned: return "an integer";
        case json::value_t::number_float: return "a number";
        case json::value_t::string: return "a string";
        case json::value_t::array: return "a list";
        case json::value_t::object: return "an object";
        default: return "an unexpected value";
    }
}

void Expected(std::vector<std::string>& errors, const std::string& path, const char* what, const json& got) {
    errors.push_back(path + ": expected " + what + ", got " + Describe(got));
}

// Fills consecutive floats starting at `out`, so callers pass the address of a glm vector's x and
// rely on its components lying next to each other. `out` must have room for maxCount floats. With
// a shorter list the remaining components keep the values they had.
bool ReadFloats(const json& v, float* out, size_t minCount, size_t maxCount) {
    if (!v.is_array() || v.size() < minCount || v.size() > maxCount) return false;
    for (size_t i = 0; i < v.size(); ++i)
        if (!ReadContentFloat(v[i], out[i])) return false;
    return true;
}

// Accepts "#rrggbb" or "#rrggbbaa", in either letter case. The length test leaves exactly 3 or 4
// digit pairs for the loop, and alpha stays 255 when there are only 3. For example "#ff8000" gives
// bytes 255, 128, 0, 255, which become about (1, 0.502, 0, 1). A character that is no hex digit
// maps to 99 and is caught by the d > 15 test. `out` is written only on success.
bool ReadHexColour(const json& v, glm::vec4& out) {
    if (!v.is_string()) return false;
    const std::string& s = v.get_ref<const std::string&>();
    if (s.size() != 7 && s.size() != 9) return false;
    if (s[0] != '#') return false;
    unsigned rgba[4] = {0, 0, 0, 255};
    for (size_t i = 0; i * 2 + 1 < s.size(); ++i) {
        unsigned byte = 0;
        for (size_t k = 1 + i * 2; k < 3 + i * 2; ++k) {
            char c = s[k];
            unsigned d = c >= '0' && c <= '9' ? unsigned(c - '0')
                         : c >= 'a' && c <= 'f' ? unsigned(c - 'a' + 10)
                         : c >= 'A' && c <= 'F' ? unsigned(c - 'A' + 10)
                                                : 99u;
            if (d > 15) return false;
            byte = byte * 16 + d;
        }
        rgba[i] = byte;
    }
    out = glm::vec4(rgba[0], rgba[1], rgba[2], rgba[3]) / 255.0f;
    return true;
}

// Passed to an owner's visit function, which calls Visit for its fields. It keeps references to
// the path, context and error list, so it must not outlive the ReadFields call that makes it.
class JsonFieldReader : public FieldVisitor {
public:
    JsonFieldReader(const json& object, const std::string& path, FieldReadContext& context,
                    std::vector<std::string>& errors)
        : object_(object), path_(path), context_(context), errors_(errors) {}
    void Visit(const char* name, FieldRef field) override {
        names.push_back(name);
        auto it = object_.find(name);
        if (it == object_.end()) return;  // absent: the field keeps its default
        ReadField(*field.type, field.ptr, *it, path_ + "/" + name, context_, errors_);
    }
    // The field names the owner announced, which ReadFields afterwards compares with the JSON
    // keys.
    std::vector<std::string> names;

private:
    const json& object_;
    const std::string& path_;
    FieldReadContext& context_;
    std::vector<std::string>& errors_;
};

}  // namespace

bool ReadContentFloat(const json& v, float& out, double limit) {
    if (!v.is_number()) return false;
    const double d = v.get<double>();
    // Tested as a double, before narrowing. The negated comparison also refuses NaN, which a plain
    // `> limit` test would let through. `out` is untouched on failure.
    if (!(std::fabs(d) <= limit)) return false;
    out = static_cast<float>(d);
    return true;
}

// `field` must point to an object of the C++ type that type.kind stands for: the casts from void*
// are unchecked, so a mismatched description corrupts memory instead of reporting an error.
void ReadField(const FieldType& type, void* field, const json& v, const std::string& path, FieldReadContext& ctx,
               std::vector<std::string>& errors) {
    switch (type.kind) {
        case FieldKind::Bool:
            if (!v.is_boolean()) return Expected(errors, path, "true or false", v);
            *static_cast<bool*>(field) = v.get<bool>();
            return;
        case FieldKind::Int: {
            // A string is matched against the enum names, case-sensitively, and stored as its
            // position in the table, so reordering the names changes what existing integers in
            // content mean.
            if (v.is_string() && type.enumNames) {
                for (size_t i = 0; i < type.enumCount; ++i)
                    if (v.get_ref<const std::string&>() == type.enumNames[i]) {
                        *static_cast<int32_t*>(field) = int32_t(i);
                        return;
                    }
                std::string known;
                for (size_t i = 0; i < type.enumCount; ++i) known += std::string(i ? ", " : "") + type.enumNames[i];
                errors.push_back(path + ": '" + v.get<std::string>() + "' is not one of " + known);
                return;
            }
            // 3.0 is refused here, since the JSON parser stores it as a floating-point number.
            if (!v.is_number_integer()) return Expected(errors, path, type.enumNames ? "a name or an integer" : "an integer", v);
            // An unsigned number past the int64 range would wrap into it.
            auto i = v.is_number_unsigned() && v.get<uint64_t>() > uint64_t(INT64_MAX) ? INT64_MAX : v.get<int64_t>();
            // Compared in 64 bits before narrowing, so 3000000000 is reported instead of wrapping
            // to a negative value.
            if (i < INT32_MIN || i > INT32_MAX) {
                errors.push_back(path + ": integer out of the 32-bit range");
                return;
            }
            *static_cast<int32_t*>(field) = int32_t(i);
            return;
        }
        case FieldKind::Float:
            // The type is tested apart from the range so that each fault gets its own message.
            if (!v.is_number()) return Expected(errors, path, "a number", v);
            if (!ReadContentFloat(v, *static_cast<float*>(field)))
                errors.push_back(path + ": number out of the float range");
            return;
        case FieldKind::String:
            if (!v.is_string()) return Expected(errors, path, "a string", v);
            *static_cast<std::string*>(field) = v.get<std::string>();
            return;
        case FieldKind::Vec2:
            if (!ReadFloats(v, &static_cast<glm::vec2*>(field)->x, 2, 2)) Expected(errors, path, "[x, y]", v);
            return;
        case FieldKind::Vec3:
            if (!ReadFloats(v, &static_cast<glm::vec3*>(field)->x, 3, 3)) Expected(errors, path, "[x, y, z]", v);
            return;
        case FieldKind::Vec4: {
            // Read into a local so that a failed read leaves the field as it was. Alpha starts at
            // 1, which makes a three-number list opaque.
            glm::vec4 c(0, 0, 0, 1);
            if (ReadHexColour(v, c) || ReadFloats(v, &c.x, 3, 4))
                *static_cast<glm::vec4*>(field) = c;
            else
                Expected(errors, path, "a colour ([r, g, b, a] or \"#rrggbb\")", v);
            return;
        }
        case FieldKind::Quat: {
            glm::vec3 e(0);
            if (!ReadFloats(v, &e.x, 3, 3)) return Expected(errors, path, "Euler angles [x, y, z]", v);
            *static_cast<glm::quat*>(field) = Transform::EulerToQuat(e);
            return;
        }
        case FieldKind::ObjectRef:
        case FieldKind::ComponentRef: {
            GameObject* target = nullptr;
            // A JSON null skips the lookup and leaves `target` null, which then clears the
            // reference without an error in both branches below.
            if (!v.is_null()) {
                if (!v.is_object()) return Expected(errors, path, "a reference ({\"ref\": ...} or null)", v);
                std::string error;
                target = ctx.ResolveObject(v, error);
                if (!target) {
                    errors.push_back(path + ": " + error);
                    return;
                }
            }
            if (type.kind == FieldKind::ObjectRef) {
                *static_cast<Ref<GameObject>*>(field) = Ref<GameObject>(target);
                return;
            }
            // The reference names an object; the component is then looked for on it by type. Only
            // a target that was found but lacks the component is an error.
            Component* c = target ? type.findOn(*target) : nullptr;
            if (target && !c) {
                errors.push_back(path + ": object '" + target->name() + "' has no " + type.targetName);
                return;
            }
            type.setComponent(field, c);
            return;
        }
        case FieldKind::Asset: {
            if (v.is_null()) {
                type.setAsset(field, nullptr);
                return;
            }
            if (!v.is_object() || !v.contains("asset") || !v["asset"].is_string())
                return Expected(errors, path, "an asset ({\"asset\": \"Folder/Name\"} or null)", v);
            std::string error;
            auto asset = ctx.ResolveAsset(type.assetType, v["asset"].get<std::string>(), error);
            // A null asset with an empty error text is not a fault: it falls through and is stored
            // as null. A context that wants the failure reported must fill in `error`.
            if (!asset && !error.empty()) {
                errors.push_back(path + ": " + error);
                return;
            }
            type.setAsset(field, std::move(asset));
            return;
        }
        case FieldKind::Record:
            if (!v.is_object()) return Expected(errors, path, "an object", v);
            // No ignored keys are passed, so a misspelt key inside a nested record is reported
            // with its full path.
            ReadFields([&](FieldVisitor& fv) { type.visitRecord(field, fv); }, v, path, ctx, errors);
            return;
        case FieldKind::List:
            if (!v.is_array()) return Expected(errors, path, "a list", v);
            // Sized first, because the elements are read in place through type.at. An element that
            // fails keeps its slot, so positions still match the JSON: under "/points", the third
            // element is reported as "/points/2".
            type.resize(field, v.size());
            for (size_t i = 0; i < v.size(); ++i)
                ReadField(*type.element, type.at(field, i), v[i], path + "/" + std::to_string(i), ctx, errors);
            return;
    }
}

// `object` must be a JSON object, as key() throws on a list's iterator. `ignored` names keys that
// are not fields but are legitimate here, and they are accepted without being read.
void ReadFields(const std::function<void(FieldVisitor&)>& visit, const json& object, const std::string& path,
                FieldReadContext& ctx, std::vector<std::string>& errors, std::initializer_list<const char*> ignored) {
    JsonFieldReader reader(object, path, ctx, errors);
    // Must run before the loop below: it reads the values and also fills reader.names, without
    // which each key not in `ignored` would be reported as unknown.
    visit(reader);
    for (auto it = object.begin(); it != object.end(); ++it) {
        const std::string& key = it.key();
        bool known = false;
        for (const char* i : ignored) known = known || key == i;
        for (const auto& n : reader.names) known = known || key == n;
        if (!known) errors.push_back(path + "/" + key + ": no such field");
    }
}

namespace {

// Recurses through records and lists as ReadField does. Vectors come out as number lists, so a
// colour given as "#ff8000" is written as four floats.
json WriteField(const FieldType& type, void* p) {
    switch (type.kind) {
        case FieldKind::Bool: return *static_cast<bool*>(p);
        case FieldKind::Int: {
            int32_t i = *static_cast<int32_t*>(p);
            // A value outside the name table is written as a plain integer, a form ReadField also
            // takes for enums.
            if (type.enumNames && i >= 0 && size_t(i) < type.enumCount) return type.enumNames[i];
            return i;
        }
        // JSON holds doubles, so the float is widened and 0.1f prints as 0.10000000149011612.
        case FieldKind::Float: return *static_cast<float*>(p);
        case FieldKind::String: return *static_cast<std::string*>(p);
        case FieldKind::Vec2: {
            auto& v = *static_cast<glm::vec2*>(p);
            return json::array({v.x, v.y});
        }
        case FieldKind::Vec3: {
            auto& v = *static_cast<glm::vec3*>(p);
            return json::array({v.x, v.y, v.z});
        }
        case FieldKind::Vec4: {
            auto& v = *static_cast<glm::vec4*>(p);
            return json::array({v.x, v.y, v.z, v.w});
        }
        case FieldKind::Quat: {
            // Euler angles are not unique, so these may differ from the ones in the content while
            // meaning the same rotation.
            glm::vec3 e = Transform::QuatToEuler(*static_cast<glm::quat*>(p));
            return json::array({e.x, e.y, e.z});
        }
        case FieldKind::ObjectRef: {
            GameObject* o = static_cast<Ref<GameObject>*>(p)->get();
            return o ? json{{"object", o->name()}} : json(nullptr);
        }
        case FieldKind::ComponentRef: {
            Component* c = type.getComponent(p);
            return c ? json{{"object", c->gameObject().name()}, {"component", c->TypeName()}} : json(nullptr);
        }
        // Writes the asset's type name where ReadField expects a path, so the output shows that an
        // asset is set but not which one.
        case FieldKind::Asset: return type.getAsset(p) ? json{{"asset", type.assetType}} : json(nullptr);
        case FieldKind::Record: {
            FieldCollector fields;
            type.visitRecord(p, fields);
            json out = json::object();
            for (auto& e : fields.entries) out[e.name] = WriteField(*e.field.type, e.field.ptr);
            return out;
        }
        case FieldKind::List: {
            json out = json::array();
            for (size_t i = 0; i < type.size(p); ++i) out.push_back(WriteField(*type.element, type.at(p, i)));
            return out;
        }
    }
    return nullptr;
}

}  // namespace

json WriteFieldJson(const FieldType& type, void* field) { return WriteField(type, field); }

json DumpFields(Component& component) {
    FieldCollector fields;
    component.VisitFields(fields);
    json out = json::object();
    // Set before the fields, so a field that is itself called "type" would replace the component's
    // type name.
    out["type"] = component.TypeName();
    for (auto& e : fields.entries) out[e.name] = WriteField(*e.field.type, e.field.ptr);
    return out;
}

}  // namespace isle
