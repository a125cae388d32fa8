#pragma once
// Base of components that load packaged content by path: templates (as the
// template object, or as a component on its root), images, audio clips and
// text. A missing resource is none; a series stops at its first gap.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "foundation/QVBehaviour.h"
#include "platform/content/RecordJson.h"
#include "platform/content/Resources.h"
#include "platform/core/World.h"

namespace isle {

// What Load<T> returns: a pointer for templates and their root components, a
// shared pointer for assets.
template <class T>
using Loaded = std::conditional_t<std::is_base_of_v<Component, T> || std::is_same_v<T, GameObject>, T*,
                                  std::shared_ptr<const T>>;

class AResourcesManager : public QVBehaviour {
public:
    template <class T>
    Loaded<T> Load(std::string_view path) {
        Resources& res = world().resources();
        if constexpr (std::is_same_v<T, GameObject>) {
            return res.LoadTemplate(path);
        } else if constexpr (std::is_base_of_v<Component, T>) {
            GameObject* root = res.LoadTemplate(path);
            return root ? root->GetComponent<T>() : nullptr;
        } else {
            return std::static_pointer_cast<const T>(res.LoadAsset(AssetTraits<T>::kName, path));
        }
    }

    template <class T>
    std::vector<Loaded<T>> LoadIterator(std::string_view path, int startIndex = 0) {
        std::vector<Loaded<T>> items;
        for (int i = startIndex;; ++i) {
            auto item = Load<T>(std::string(path) + std::to_string(i));
            if (!item) break;
            items.push_back(item);
        }
        DebugLog("[" + std::string(path) + "] : " + std::to_string(items.size()) + " " + TypeNameFor<T>() + " load !");
        return items;
    }

    template <class T>
    std::map<std::string, Loaded<T>> LoadDictionary(std::string_view path) {
        std::map<std::string, Loaded<T>> items;
        Resources& res = world().resources();
        if constexpr (std::is_same_v<T, GameObject> || std::is_base_of_v<Component, T>) {
            for (auto& [name, root] : res.LoadTemplateFolder(path)) {
                if constexpr (std::is_same_v<T, GameObject>)
                    items[name] = root;
                else if (T* c = root->template GetComponent<T>())
                    items[name] = c;
            }
        } else {
            for (auto& [name, asset] : res.LoadFolder<T>(path)) items[name] = asset;
        }
        DebugLog("[" + std::string(path) + "] : " + std::to_string(items.size()) + " " + TypeNameFor<T>() + " load !");
        return items;
    }

    // The text resource `file` parsed into a record, or none when missing.
    template <class T>
    std::optional<T> LoadJson(std::string_view file) {
        auto text = world().resources().LoadText(file);
        if (!text) {
            DebugLog("[JSON]: " + std::string(file) + " not found !");
            return std::nullopt;
        }
        return RecordFromJson<T>(text->text);
    }

    // Asks for a release of unused resources, done once in the next frame.
    void UnloadUnusedAssets() { _needUnload = true; }
    // A line in the debug log when the services layer's resource logging is on.
    void DebugLog(const std::string& message) const;
    // Development check that a folder holds the expected number of resources.
    template <class T>
    void DebugCheckNbResources(std::string_view path, int nb) {
#ifndef NDEBUG
        auto found = LoadDictionary<T>(path).size();
        if (int(found) != nb)
            log::Warn("[" + std::string(path) + "] holds " + std::to_string(found) + " resources, expected " +
                      std::to_string(nb));
#else
        (void)path;
        (void)nb;
#endif
    }

    void Update() override;

    bool _needUnload = false;

private:
    template <class T>
    static const char* TypeNameFor() {
        if constexpr (std::is_same_v<T, GameObject>)
            return "GameObject";
        else if constexpr (std::is_base_of_v<Component, T>)
            return TypeNameOf<T>();
        else if constexpr (std::is_same_v<T, AudioClip>)
            return "AudioClip";
        else if constexpr (std::is_same_v<T, Image>)
            return "Sprite";
        else
            return "TextAsset";
    }
};

}  // namespace isle
