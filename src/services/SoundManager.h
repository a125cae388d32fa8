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
#include <string_view>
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
    void PlayEffect(std::string_view song, float volume, float pitch, std::string_view key = {},
                    float delta = 0.03f);
    bool Enabled() const;
    // Effects that can play: made, loaded, or waiting for their turn.
    size_t ClipCount() const { return _clips.size() + _toMake.size(); }
    // Effects not synthesised yet.
    size_t PendingCount() const { return _toMake.size(); }

private:
    // The clip named `song`, made now if it was waiting; null if unknown.
    const AudioClip* Clip(std::string_view song);
    void MakeNext();
    void UploadNext();

    // Looked up by a view (std::less<>): a play builds no string.
    std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>> _clips;
    std::vector<std::string> _toMake;  // in the order they are made
    std::vector<std::string> _toUpload;  // made or loaded, not yet handed to the output
    bool _firstFrameDone = false;
    // Per rate key: when it may play again, and its own source; both come
    // with the key's first play, so one lookup serves a play.
    struct Voice {
        double nextAllowed = 0;
        std::unique_ptr<AudioSource> source;
    };
    std::map<std::string, Voice, std::less<>> _voices;
};

}  // namespace isle
