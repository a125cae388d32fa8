/*
 * Loads templates and assets by logical path, with a cache in front of the files. A request tries
 * the cache, then the set of failed keys, and only then the files; a success is cached, and a file
 * that exists but cannot be read or parsed is remembered as failed. Templates live as objects of
 * the World and are cached through a Ref, while assets are shared pointers to constant data.
 * Loading a template may come back into this class through the loader, so paths in progress are
 * tracked.
 */
#include "platform/content/Resources.h"

#include <nlohmann/json.hpp>

#include "platform/content/TemplateLoader.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace isle {
namespace {

constexpr std::string_view kTemplateExts[] = {".json"};
constexpr std::string_view kTextExts[] = {".txt", ".json"};
constexpr std::string_view kImageExts[] = {".png"};
constexpr std::string_view kAudioExts[] = {".wav"};

void Trace(const std::string& line) { log::Write(LogLevel::Info, Resources::kLogCategory, line); }

}  // namespace

Resources::Resources(World& world, std::filesystem::path root) : world_(world), files_(std::move(root)) {}

// Destroys the templates that are still alive through world_, so the World must outlive this
// object.
Resources::~Resources() {
    for (auto& [path, ref] : templates_)
        if (GameObject* t = ref.get()) world_.Destroy(t);
    world_.FlushDestroyed();
}

// For "Maps/Map0" the last slash is at 4, so the name starts at 5: "Map0". A path without a slash
// is returned whole.
std::string Resources::NameOf(std::string_view path) {
    auto slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

// An unknown type gets the text extensions, which is why LoadAsset checks the type name itself.
std::span<const std::string_view> Resources::ExtensionsFor(std::string_view type) {
    if (type == "image") return kImageExts;
    if (type == "audio") return kAudioExts;
    return kTextExts;
}

std::vector<std::string> Resources::ListFolder(std::string_view folder,
                                               std::span<const std::string_view> extensions) const {
    return files_.ListFolder(folder, extensions);
}

// The pointer leads into the map: it survives further registrations, but registering the same name
// again replaces the function behind it.
const Resources::Generator* Resources::FindGenerator(std::string_view name) const {
    auto it = generators_.find(name);
    return it == generators_.end() ? nullptr : &it->second;
}

GameObject* Resources::LoadTemplate(std::string_view path) {
    if (auto it = templates_.find(path); it != templates_.end()) {
        if (GameObject* t = it->second.get()) return t;
        // The cached object is gone. Its entry must go too, since the emplace below would not
        // overwrite it and the new root would stay uncached.
        templates_.erase(it);
    }
    std::string key(path);
    if (failed_.contains(key)) return nullptr;
    // If A refers to B and B to A, loading_ holds both when A is asked for again, and that inner
    // request ends here.
    if (loading_.contains(key)) {
        log::Error("Resources: template '" + key + "' refers to itself (directly or through other templates)");
        return nullptr;
    }
    // A missing file is not added to failed_, so a later call looks for it again.
    if (!files_.Resolve(path, kTemplateExts)) {
        Trace("template '" + key + "' not found");
        return nullptr;
    }
    auto text = files_.ReadText(path, kTemplateExts);
    if (!text) {
        failed_.insert(key);
        return nullptr;
    }
    loading_.insert(key);
    GameObject* root = TemplateLoader(world_, *this, key + ".json").Load(*text);
    loading_.erase(key);
    if (!root) {
        failed_.insert(key);
        return nullptr;
    }
    templates_.emplace(key, Ref<GameObject>(root));
    Trace("template '" + key + "' loaded");
    return root;
}

std::shared_ptr<const void> Resources::LoadAsset(std::string_view type, std::string_view path) {
    // The type prefix, as in "image:Icons/Block_Wood", keeps assets of different types at one path
    // apart, and apart from template failures, which share failed_ under the bare path.
    std::string key = std::string(type) + ":" + std::string(path);
    if (auto it = assets_.find(key); it != assets_.end()) return it->second;
    if (failed_.contains(key)) return nullptr;
    auto exts = ExtensionsFor(type);
    if (type != "image" && type != "audio" && type != "text") {
        log::Error("Resources: unknown asset type '" + std::string(type) + "' for '" + std::string(path) + "'");
        return nullptr;
    }
    if (!files_.Resolve(path, exts)) {
        Trace(std::string(type) + " '" + std::string(path) + "' not found");
        return nullptr;
    }
    std::shared_ptr<const void> asset;
    if (type == "text") {
        if (auto text = files_.ReadText(path, exts))
            asset = std::make_shared<const TextAsset>(TextAsset{NameOf(path), std::move(*text)});
    } else if (auto bytes = files_.ReadBytes(path, exts)) {
        if (type == "image") {
            if (auto image = DecodePng(*bytes, path)) {
                // The decoder is given the full path for its messages; the finished asset keeps
                // only the short name.
                image->name = NameOf(path);
                asset = std::make_shared<const Image>(std::move(*image));
            }
        } else if (auto clip = DecodeWav(*bytes, path)) {
            clip->name = NameOf(path);
            asset = std::make_shared<const AudioClip>(std::move(*clip));
        }
    }
    if (!asset) {
        failed_.insert(key);  // the decoder has said what is wrong
        return nullptr;
    }
    assets_.emplace(key, asset);
    Trace(std::string(type) + " '" + std::string(path) + "' loaded");
    return asset;
}

// The casts in these three loaders hold because LoadAsset picks the concrete class from the same
// type string.
std::shared_ptr<const TextAsset> Resources::LoadText(std::string_view path) {
    return std::static_pointer_cast<const TextAsset>(LoadAsset("text", path));
}
std::shared_ptr<const Image> Resources::LoadImage(std::string_view path) {
    return std::static_pointer_cast<const Image>(LoadAsset("image", path));
}
std::shared_ptr<const AudioClip> Resources::LoadAudio(std::string_view path) {
    return std::static_pointer_cast<const AudioClip>(LoadAsset("audio", path));
}

// The pairs hold plain pointers, which do not count as use: UnloadUnused may destroy these
// templates unless the caller keeps a Ref.
std::vector<std::pair<std::string, GameObject*>> Resources::LoadTemplateFolder(std::string_view folder) {
    std::vector<std::pair<std::string, GameObject*>> out;
    for (const std::string& path : ListFolder(folder, kTemplateExts))
        if (GameObject* t = LoadTemplate(path)) out.emplace_back(NameOf(path), t);
    return out;
}

size_t Resources::UnloadUnused() {
    size_t released = 0;
    for (auto it = assets_.begin(); it != assets_.end();) {
        // A count of one is the cache's own pointer.
        if (it->second.use_count() == 1) {
            it = assets_.erase(it);
            ++released;
        } else {
            ++it;
        }
    }
    for (auto it = templates_.begin(); it != templates_.end();) {
        GameObject* t = it->second.get();
        // One reference is the cache's own Ref. Entries whose object has already gone are erased
        // and counted as released too.
        if (!t || t->RefCount() <= 1) {
            if (t) world_.Destroy(t);
            it = templates_.erase(it);
            ++released;
        } else {
            ++it;
        }
    }
    Trace("released " + std::to_string(released) + " unused resources");
    return released;
}

}  // namespace isle
