#pragma once
// The resource system: content under one root folder (assets/), addressed by
// logical paths without extension ("Maps/Map0", "Sounds/Effects/Pop1").
//
//   templates  <path>.json   object trees, kept as template objects of the
//                            world and cloned into the scene (TemplateLoader.h)
//   text       <path>.txt or <path>.json
//   images     <path>.png
//   audio      <path>.wav
//
// Loaded resources are cached by path; a missing one is null (callers test
// for it) and a broken one is null with a log line naming the file and what is
// wrong. Paths that would leave the root are refused with an error.

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/content/AssetFiles.h"
#include "platform/content/AssetTypes.h"
#include "platform/core/Ref.h"

namespace isle {

class World;
class GameObject;
class TemplateLoader;

class Resources {
public:
    Resources(World& world, std::filesystem::path root);
    ~Resources();

    const AssetFiles& files() const { return files_; }
    // Turns on the "resources" log category's lines for every load.
    static constexpr const char* kLogCategory = "resources";

    // The template root object, or null when missing or invalid.
    GameObject* LoadTemplate(std::string_view path);
    std::shared_ptr<const TextAsset> LoadText(std::string_view path);
    std::shared_ptr<const Image> LoadImage(std::string_view path);
    std::shared_ptr<const AudioClip> LoadAudio(std::string_view path);
    // By asset type name ("text", "image", "audio"), for content fields.
    std::shared_ptr<const void> LoadAsset(std::string_view type, std::string_view path);
    // Whether a file for the asset exists (without reading it). A path that
    // would leave the root logs its refusal and is false.
    bool HasAssetFile(std::string_view type, std::string_view path) const {
        return files_.Resolve(path, ExtensionsFor(type)).has_value();
    }

    // Everything of one kind directly in a folder, sorted by name, as
    // (name without folder, resource) pairs. Broken files are skipped (logged).
    std::vector<std::pair<std::string, GameObject*>> LoadTemplateFolder(std::string_view folder);
    template <class T>
    std::vector<std::pair<std::string, std::shared_ptr<const T>>> LoadFolder(std::string_view folder);

    // Releases cached resources that nothing outside the cache refers to (a
    // template counts as used while any Ref points at its root). Returns how
    // many were released.
    size_t UnloadUnused();
    size_t CachedCount() const { return templates_.size() + assets_.size(); }

    // Expands a compact description inside a template ("generate": {"type": name, ...})
    // into objects under `node`. Errors go to `errors` with their JSON path.
    using Generator = std::function<void(const nlohmann::json& spec, GameObject& node, const std::string& jsonPath,
                                         std::vector<std::string>& errors)>;
    void RegisterGenerator(std::string name, Generator generator) { generators_[std::move(name)] = std::move(generator); }
    const Generator* FindGenerator(std::string_view name) const;

private:
    friend class TemplateLoader;
    static std::string NameOf(std::string_view path);
    static std::span<const std::string_view> ExtensionsFor(std::string_view assetType);
    std::vector<std::string> ListFolder(std::string_view folder, std::span<const std::string_view> extensions) const;

    World& world_;
    AssetFiles files_;
    std::map<std::string, Ref<GameObject>, std::less<>> templates_;
    std::map<std::string, std::shared_ptr<const void>, std::less<>> assets_;  // key: type + ":" + path
    std::set<std::string, std::less<>> failed_;   // logged once, not retried
    std::set<std::string, std::less<>> loading_;  // templates being loaded, to catch cycles
    std::map<std::string, Generator, std::less<>> generators_;
};

template <class T>
std::vector<std::pair<std::string, std::shared_ptr<const T>>> Resources::LoadFolder(std::string_view folder) {
    std::vector<std::pair<std::string, std::shared_ptr<const T>>> out;
    const char* type = AssetTraits<T>::kName;
    for (const std::string& path : ListFolder(folder, ExtensionsFor(type)))
        if (auto asset = LoadAsset(type, path)) out.emplace_back(NameOf(path), std::static_pointer_cast<const T>(asset));
    return out;
}

}  // namespace isle
