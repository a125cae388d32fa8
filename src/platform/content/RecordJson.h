#pragma once
// The JSON serialiser for plain records: a type with VisitFields(FieldVisitor&)
// becomes a JSON object of its fields by name, and back. References to scene
// objects have no meaning in saved text and are refused.

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/content/FieldJson.h"
#include "platform/core/Log.h"

namespace isle {

// Reads fields from JSON where references cannot be resolved (saved data).
class NoReferences : public FieldReadContext {
public:
    GameObject* ResolveObject(const nlohmann::json&, std::string& error) override {
        error = "references cannot be stored in saved data";
        return nullptr;
    }
    std::shared_ptr<const void> ResolveAsset(const char*, const std::string&, std::string& error) override {
        error = "assets cannot be stored in saved data";
        return nullptr;
    }
};

// Compact JSON text of a record's fields.
template <class T>
std::string RecordToJson(T& record) {
    return WriteFieldJson(FieldTypeOf<T>(), &record).dump();
}

// A record read from JSON text; fields missing from the text keep their
// defaults. Text that is not a JSON object of the record's fields gives a
// default record and one log line.
template <class T>
T RecordFromJson(std::string_view text) {
    T record{};
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        log::Error("Saved record is not a JSON object: " + std::string(text.substr(0, 80)));
        return record;
    }
    NoReferences none;
    std::vector<std::string> errors;
    ReadField(FieldTypeOf<T>(), &record, doc, "", none, errors);
    for (auto& e : errors) log::Error("Saved record field " + e);
    return errors.empty() ? record : T{};
}

}  // namespace isle
