#pragma once
// Base of components that keep saved values between runs. Every stored key
// is prefix + key + version (in decimal), so a later format can move to new
// keys by raising the version. Setters do not write to disk: the store saves
// at the end of the frame, on ForceSave and at quit.

#include <string>
#include <string_view>
#include <vector>

#include "foundation/JsonArrayCodec.h"
#include "foundation/QVBehaviour.h"
#include "platform/content/RecordJson.h"

namespace isle {

class PreferenceStore;

class ADataManager : public QVBehaviour {
public:
    explicit ADataManager(std::string p = {}, int v = 1) : _version(v), _prefix(std::move(p)) {}

    std::string GetKey(std::string_view key) const { return _prefix + std::string(key) + std::to_string(_version); }
    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    // Erases the whole store, every manager's keys, but only when forced.
    void DeleteAll(bool forceDeletion = false);
    void ForceSave();

    int GetInt(std::string_view key, int defaultValue = 0) const;
    void SetInt(std::string_view key, int value);
    // Stores the integer (`defaultValue` when absent) plus one and returns it.
    // A counter at the largest int stays there: one more win never turns it
    // into the smallest.
    int IncrementInt(std::string_view key, int defaultValue = 0);
    // Stored as 1 or 0; any other stored integer reads as false.
    bool GetBool(std::string_view key, bool defaultValue = false) const;
    void SetBool(std::string_view key, bool value);
    float GetFloat(std::string_view key, float defaultValue = 0) const;
    void SetFloat(std::string_view key, float value);
    std::string GetString(std::string_view key, std::string_view value = {}) const;
    void SetString(std::string_view key, std::string_view value);

    // Records (types with VisitFields) and arrays of them, stored as JSON text.
    template <class T>
    T GetObject(std::string_view key, std::string_view value = "{}") const {
        return RecordFromJson<T>(GetString(key, value));
    }
    template <class T>
    void SetObject(std::string_view key, T value) {
        SetString(key, RecordToJson(value));
    }
    template <class T>
    std::vector<T> GetArray(std::string_view key, std::string_view value = "[]") const {
        return JsonArrayCodec::FromJson<T>(GetString(key, value));
    }
    template <class T>
    void SetArray(std::string_view key, std::vector<T> value) {
        SetString(key, JsonArrayCodec::ToJson(value));
    }

protected:
    PreferenceStore& store() const;
    int _version;
    std::string _prefix;
};

}  // namespace isle
