/*
 * Reads and writes typed values in the world's preference store. Keys pass through GetKey on both
 * sides, so a value is found again under the name it was stored with. Setters do not call Save
 * themselves; ForceSave does.
 */
#include "foundation/ADataManager.h"

#include <limits>

#include "platform/core/World.h"
#include "platform/prefs/PreferenceStore.h"

namespace isle {

PreferenceStore& ADataManager::store() const { return world().prefs(); }

bool ADataManager::HasKey(std::string_view key) const { return store().HasKey(GetKey(key)); }
void ADataManager::DeleteKey(std::string_view key) { store().DeleteKey(GetKey(key)); }
void ADataManager::DeleteAll(bool forceDeletion) {
    // Takes no key, so it is not limited to names made by GetKey; without the flag the call does
    // nothing.
    if (forceDeletion) store().DeleteAll();
}
void ADataManager::ForceSave() { store().Save(); }

int ADataManager::GetInt(std::string_view key, int defaultValue) const { return store().GetInt(GetKey(key), defaultValue); }
void ADataManager::SetInt(std::string_view key, int value) { store().SetInt(GetKey(key), value); }
int ADataManager::IncrementInt(std::string_view key, int defaultValue) {
    const int value = GetInt(key, defaultValue);
    // At the largest int the count stays put, because signed overflow is undefined. A missing key
    // with default 0 is stored as 1.
    const int next = value == std::numeric_limits<int>::max() ? value : value + 1;
    SetInt(key, next);
    return next;
}
bool ADataManager::GetBool(std::string_view key, bool defaultValue) const {
    // Only 1 reads as true; a stored 2 gives false.
    return GetInt(key, defaultValue ? 1 : 0) == 1;
}
void ADataManager::SetBool(std::string_view key, bool value) { SetInt(key, value ? 1 : 0); }
float ADataManager::GetFloat(std::string_view key, float defaultValue) const {
    return store().GetFloat(GetKey(key), defaultValue);
}
void ADataManager::SetFloat(std::string_view key, float value) { store().SetFloat(GetKey(key), value); }
std::string ADataManager::GetString(std::string_view key, std::string_view value) const {
    return store().GetString(GetKey(key), value);
}
void ADataManager::SetString(std::string_view key, std::string_view value) { store().SetString(GetKey(key), value); }

}  // namespace isle
