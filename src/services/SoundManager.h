#pragma once
// The services layer's sound effects by name: the synthesised effects
// (EffectSounds.h), each replaced by a WAV file of the same name in
// "Sounds/Effects" when there is one. Each rate key (name + key) is limited
// to one play per `delta` seconds of game time, on a source of its own so
// that repeated effects overlap.
//
// Synthesis is spread over the frames after the first (one effect a frame),
// so that it never holds back the first picture; an effect asked for before
// its turn is made on the spot. Each clip is then handed to the output
// (one a frame, once the output is open) to upload, so that no play in a
// round pays for that.

#include <map>
#include <memory>
#include <string>
#include <vector>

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
    void Update() override;

    // Plays the named effect once, unless switched off or rate-limited.
    void PlayEffect(const std::string& song, float volume, float pitch, const std::string& key = {},
                    float delta = 0.03f);
    bool Enabled() const;
    // Effects that can play: made, loaded, or waiting for their turn.
    size_t ClipCount() const { return _clips.size() + _toMake.size(); }
    // Effects not synthesised yet.
    size_t PendingCount() const { return _toMake.size(); }

private:
    // The clip named `song`, made now if it was waiting; null if unknown.
    const AudioClip* Clip(const std::string& song);
    void MakeNext();
    void UploadNext();

    std::map<std::string, std::shared_ptr<const AudioClip>> _clips;
    std::vector<std::string> _toMake;  // in the order they are made
    std::vector<std::string> _toUpload;  // made or loaded, not yet handed to the output
    bool _firstFrameDone = false;
    std::map<std::string, double> _nextAllowed;
    std::map<std::string, std::unique_ptr<AudioSource>> _sources;
};

}  // namespace isle
