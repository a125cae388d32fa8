/*
 * Keeps one list of flag images and picks from it, and from the fixed handles, on request.
 * LoadFlags replaces the list and settles which flag is the fallback; the getters then read it
 * without changing it. When the list is too short they log the problem and still return a flag or
 * null, so callers must accept null.
 */
#include "flow/MultiplayerInfo.h"

#include <algorithm>

#include "platform/content/Resources.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "services/QVDataManager.h"
#include "services/QVManager.h"

namespace isle {

void MultiplayerInfo::VisitFields(FieldVisitor& v) { v("sprites", _sprites); }

void MultiplayerInfo::LoadFlags(Resources& resources) {
    _sprites.clear();
    for (auto& [name, image] : resources.LoadFolder<Image>(PATH_FLAGS)) _sprites.push_back(std::move(image));
    // A language without a flag of its own shows the third one, so the
    // services layer's default language goes there rather than whichever
    // code happens to sort third.
    auto fallback = std::find_if(_sprites.begin(), _sprites.end(),
                                 [](const auto& image) { return image->name == FALLBACK_FLAG; });
    // The rotation moves the fallback to index 2 and keeps the others in order: DE, EN, FR, IT
    // becomes DE, FR, EN, IT. A fallback already at index 2 stays there.
    if (_sprites.size() >= 3 && fallback != _sprites.end()) {
        auto target = _sprites.begin() + 2;
        if (fallback < target)
            std::rotate(fallback, fallback + 1, target + 1);
        else
            std::rotate(target, fallback, fallback + 1);
    }
}

std::string MultiplayerInfo::GetRandomPseudo() {
    // Relies on Range leaving out its upper bound, as index 375 would lie past the end.
    return std::string(PSEUDOS[size_t(world().random().Range(0, int(PSEUDO_COUNT)))]);
}

std::shared_ptr<const Image> MultiplayerInfo::GetRandomFlag() {
    // An empty list has no index to draw, so this test comes before the draw.
    if (_sprites.empty()) {
        ReportFlagsOnce("has no flag images, so opponents show none");
        return nullptr;
    }
    return _sprites[size_t(world().random().Range(0, int(_sprites.size())))];
}

std::shared_ptr<const Image> MultiplayerInfo::GetPlayerFlag() {
    if (_sprites.size() < 3)
        ReportFlagsOnce("has " + std::to_string(_sprites.size()) +
                        " flag images; at least three are needed, the third being the fallback");
    const std::string language = PlayerLanguage();
    for (const auto& image : _sprites)
        if (image && image->name == language) return image;
    if (_sprites.size() >= 3) return _sprites[2];
    return _sprites.empty() ? nullptr : _sprites.front();
}

std::string MultiplayerInfo::PlayerLanguage() const {
    QVManager* qv = qvManager() ? qvManager() : QVManager::instance.get();
    QVDataManager* data = qv ? qv->dataManager.get() : nullptr;
    return data ? data->GetLanguage() : "EN";
}

void MultiplayerInfo::ReportFlagsOnce(const std::string& problem) {
    if (_reportedFlags) return;
    // Both flag getters share this mark, so a problem reported by one silences the other.
    _reportedFlags = true;
    log::Error("MultiplayerInfo on '" + gameObject().name() + "' " + problem +
               " (add PNGs named by language code under " + PATH_FLAGS + "/)");
}

}  // namespace isle
