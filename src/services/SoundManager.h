#pragma once
// The services layer's sound effects: clips from "Sounds/Effects" by name,
// each rate key (name + key) limited to one play per `delta` seconds of game
// time, on a source of its own so that repeated effects overlap.

#include <map>
#include <memory>
#include <string>

#include "foundation/AResourcesManager.h"
#include "platform/core/AudioOutput.h"

namespace isle {

class SoundManager : public AResourcesManager {
    ISLE_COMPONENT(SoundManager)
    static constexpr const char* PATH_EFFECTS = "Sounds/Effects";
    // The layer's configuration switch; the player's own switch is a saved setting.
    bool soundEffect = true;

    void VisitFields(FieldVisitor& v) override { v("soundEffect", soundEffect); }
    void Awake() override;

    // Plays the named effect once, unless switched off or rate-limited.
    void PlayEffect(const std::string& song, float volume, float pitch, const std::string& key = {},
                    float delta = 0.03f);
    bool Enabled() const;
    size_t ClipCount() const { return _clips.size(); }

private:
    std::map<std::string, std::shared_ptr<const AudioClip>> _clips;
    std::map<std::string, double> _nextAllowed;
    std::map<std::string, std::unique_ptr<AudioSource>> _sources;
};

}  // namespace isle
