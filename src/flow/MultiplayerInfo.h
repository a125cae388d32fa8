#pragma once
// The identities the bots pose under as online opponents: a handle from a
// fixed list and country flags, random or matching the player's language.
// One instance, reached through Instance; draws use the world's generator,
// so a seeded round hands out the same names again.

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/QVSingleton.h"
#include "platform/content/AssetTypes.h"

namespace isle {

class Resources;

class MultiplayerInfo : public QVSingleton<MultiplayerInfo> {
    ISLE_COMPONENT(MultiplayerInfo)
    static constexpr size_t PSEUDO_COUNT = 375;
    // The pseudonym list (Pseudonyms.cpp): constant data, complete before any code runs.
    static const std::array<std::string_view, PSEUDO_COUNT> PSEUDOS;
    // The folder the start-up scene loads flags from.
    static constexpr const char* PATH_FLAGS = "Flags";
    // The language code of the flag that stands in for languages without one.
    static constexpr const char* FALLBACK_FLAG = "EN";

    // Flag images, each named by a language code ("EN", "FR", ...). Index 2
    // is the fallback of GetPlayerFlag, so content needs at least three.
    std::vector<std::shared_ptr<const Image>> _sprites;

    void VisitFields(FieldVisitor& v) override;

    // Fills _sprites with every image in the Flags folder, the fallback
    // language's flag placed at index 2. Call once, at scene set-up.
    void LoadFlags(Resources& resources);

    // A handle at a uniformly random index; two calls may give the same one.
    std::string GetRandomPseudo();
    // A flag at a uniformly random index, or null when there are none.
    std::shared_ptr<const Image> GetRandomFlag();
    // The first flag named exactly as the player's language code ("EN" when
    // the services layer has none), else the one at index 2. Fewer than
    // three flags is a content error, logged once; without a match it then
    // gives the first flag, or null when there are none.
    std::shared_ptr<const Image> GetPlayerFlag();

private:
    std::string PlayerLanguage() const;
    void ReportFlagsOnce(const std::string& problem);

    bool _reportedFlags = false;
};

}  // namespace isle
