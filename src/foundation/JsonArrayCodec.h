#pragma once
// Arrays of records to and from JSON text. The record serialiser takes only
// objects at the top level, so an array travels inside {"data": [...]}.

#include <string>
#include <string_view>
#include <vector>

#include "platform/content/RecordJson.h"

namespace isle {

class JsonArrayCodec {
public:
    template <class T>
    struct ObjectJson {
        std::vector<T> data;
        void VisitFields(FieldVisitor& v) { v("data", data); }
    };

    // Parses a JSON array text.
    template <class T>
    static std::vector<T> FromJson(std::string_view str) {
        return RecordFromJson<ObjectJson<T>>("{\"data\":" + std::string(str) + "}").data;
    }

    // Compact JSON array text.
    template <class T>
    static std::string ToJson(std::vector<T> data) {
        ObjectJson<T> wrapper{std::move(data)};
        std::string text = RecordToJson(wrapper);  // {"data":[...]}
        return text.substr(8, text.size() - 9);
    }
};

}  // namespace isle
