/*
 * Keeps a material's properties in unsorted lists, searched from the front by exact,
 * case-sensitive name. Colours, floats and integers share one template to find and one to set, yet
 * each has its own list, so the same name can stand in all three independently. Getters return the
 * caller's fallback for an absent name and add nothing, while setters overwrite or append. A
 * keyword is enabled simply by being in its list.
 */
#include "platform/view/Material.h"

#include <algorithm>

namespace isle {
namespace {

// The result points into the list's own storage, so it must not be kept across a change to the
// list.
template <class P>
const P* FindProperty(const std::vector<P>& list, std::string_view name) {
    for (const P& p : list)
        if (p.name == name) return &p;
    return nullptr;
}

template <class P, class V>
void SetProperty(std::vector<P>& list, std::string_view name, V value) {
    // Stops at the first match, as FindProperty does, so a value set here is the one read back
    // even if the list holds the name twice.
    for (P& p : list)
        if (p.name == name) {
            p.value = value;
            return;
        }
    P added;
    added.name = std::string(name);
    added.value = value;
    list.push_back(std::move(added));
}

}  // namespace

bool Material::HasColor(std::string_view property) const { return FindProperty(colors, property) != nullptr; }

glm::vec4 Material::GetColor(std::string_view property, glm::vec4 fallback) const {
    const MaterialColor* p = FindProperty(colors, property);
    return p ? p->value : fallback;
}

void Material::SetColor(std::string_view property, glm::vec4 value) { SetProperty(colors, property, value); }

bool Material::HasFloat(std::string_view property) const { return FindProperty(floats, property) != nullptr; }

float Material::GetFloat(std::string_view property, float fallback) const {
    const MaterialFloat* p = FindProperty(floats, property);
    return p ? p->value : fallback;
}

void Material::SetFloat(std::string_view property, float value) { SetProperty(floats, property, value); }

bool Material::HasInt(std::string_view property) const { return FindProperty(ints, property) != nullptr; }

int32_t Material::GetInt(std::string_view property, int32_t fallback) const {
    const MaterialInt* p = FindProperty(ints, property);
    return p ? p->value : fallback;
}

void Material::SetInt(std::string_view property, int32_t value) { SetProperty(ints, property, value); }

void Material::EnableKeyword(std::string_view keyword) {
    if (!IsKeywordEnabled(keyword)) keywords.emplace_back(keyword);
}

void Material::DisableKeyword(std::string_view keyword) {
    // Removes every copy, since the public list can be filled with duplicates directly.
    std::erase_if(keywords, [&](const std::string& k) { return k == keyword; });
}

bool Material::IsKeywordEnabled(std::string_view keyword) const {
    return std::find(keywords.begin(), keywords.end(), keyword) != keywords.end();
}

}  // namespace isle
