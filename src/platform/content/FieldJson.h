#pragma once
// Reading visited fields from content JSON, and writing them back out for
// inspection. Values in content files:
//   bool, int (or enum), float      JSON literals
//   string                          "text"
//   vec2/vec3, colour               [x, y(, z)], [r, g, b(, a)] or "#rrggbb(aa)"
//   rotation                        Euler angles in degrees [x, y, z]
//   object or component reference   {"ref": "Child/Grandchild"}, {"ref": "#id"},
//                                   {"ref": "."} (the file's root), null (none),
//                                   {"template": "Maps/Map0"} (another template)
//   asset                           {"asset": "Icons/Block_Wood"} or null
//   list                            [ ... ]
//   record                          { "field": value, ... }
// Every error names the JSON path of the offending value.

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/core/Fields.h"

namespace isle {

class FieldReadContext {
public:
    virtual ~FieldReadContext() = default;
    // The object a reference value names; null with `error` set when it names nothing.
    virtual GameObject* ResolveObject(const nlohmann::json& value, std::string& error) = 0;
    // The asset a path names. Null with `error` set fails the whole file; null
    // with `error` empty means the asset alone is refused (it is missing or
    // broken, and one line has said so): the field is left empty.
    virtual std::shared_ptr<const void> ResolveAsset(const char* assetType, const std::string& path,
                                                     std::string& error) = 0;
};

// Content numbers read as floats. Converting a double past the float range is
// undefined, so such numbers are refused rather than read; `limit` narrows the
// range further where a value later becomes an integer (grid cells).
inline constexpr double kMaxContentFloat = 3.4028234663852886e38;  // FLT_MAX
bool ReadContentFloat(const nlohmann::json& value, float& out, double limit = kMaxContentFloat);

// Reads one value into a field; appends "<jsonPath>: <what is wrong>" to errors.
void ReadField(const FieldType& type, void* field, const nlohmann::json& value, const std::string& jsonPath,
               FieldReadContext& context, std::vector<std::string>& errors);

// Reads the members of `object` into the fields that `visit` lists. Members
// named in `ignored` are skipped; any other unknown member is an error.
void ReadFields(const std::function<void(FieldVisitor&)>& visit, const nlohmann::json& object,
                const std::string& jsonPath, FieldReadContext& context, std::vector<std::string>& errors,
                std::initializer_list<const char*> ignored = {});

// One field's value as JSON (references by object name).
nlohmann::json WriteFieldJson(const FieldType& type, void* field);

// The fields of a component as JSON (references by object name), for
// inspection and debugging.
nlohmann::json DumpFields(Component& component);

}  // namespace isle
