/*
 * Effects move through three containers: names waiting for synthesis in _toMake, finished clips in
 * _clips, and names not yet handed to the audio output in _toUpload. Awake fills them, and Update
 * then advances each queue by at most one name a frame. PlayEffect looks clips up through Clip,
 * which pulls a waiting name forward when it is needed early.
 */
#include "services/SoundManager.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "services/EffectSounds.h"
#include "services/QVDataManager.h"
#include "services/QVManager.h"

namespace isle {

void SoundManager::Awake() {
    AResourcesManager::Awake();
    for (auto& [name, clip] : LoadDictionary<AudioClip>(PATH_EFFECTS)) {
        _toUpload.push_back(name);
        _clips.emplace(name, std::move(clip));
    }
    // Runs after the files are in _clips, because that map decides which names still need a
    // recipe; MakeNext would overwrite a loaded clip of the same name.
    for (std::string_view name : EffectSoundNames())
        if (!_clips.contains(std::string(name))) _toMake.emplace_back(name);
    DebugLog("[" + std::string(PATH_EFFECTS) + "] : " + std::to_string(_toMake.size()) + " effects to synthesise");
}

void SoundManager::Update() {
    AResourcesManager::Update();
    // The first frame is the page's first picture: nothing extra in it.
    if (!_firstFrameDone) {
        _firstFrameDone = true;
        return;
    }
    if (!_toMake.empty()) MakeNext();
    UploadNext();
}

void SoundManager::UploadNext() {
    if (_toUpload.empty()) return;
    auto it = _clips.find(_toUpload.front());
    // While Preload refuses, the name stays at the front and is tried again next frame. A name
    // without a clip is just dropped.
    if (it != _clips.end() && !world().audio().Preload(*it->second)) return;  // the output is not open yet
    _toUpload.erase(_toUpload.begin());
}

void SoundManager::MakeNext() {
    std::string name = std::move(_toMake.front());
    _toMake.erase(_toMake.begin());
    if (auto clip = MakeEffectSound(name)) {
        _clips[name] = std::make_shared<const AudioClip>(std::move(*clip));
        _toUpload.push_back(std::move(name));
    } else {
        // The name has already left the queue, so a failed effect is not retried and Clip returns
        // null for it from now on.
        log::Error("[SOUNDMANAGER] no recipe for the effect " + name);
    }
}

const AudioClip* SoundManager::Clip(std::string_view song) {
    if (auto it = _clips.find(song); it != _clips.end()) return it->second.get();
    auto waiting = std::find(_toMake.begin(), _toMake.end(), song);
    if (waiting == _toMake.end()) return nullptr;
    // Moves the name to the front and keeps the others in order: asking for c in a, b, c gives c,
    // a, b.
    std::rotate(_toMake.begin(), waiting, waiting + 1);  // its turn now
    MakeNext();
    auto it = _clips.find(song);
    return it == _clips.end() ? nullptr : it->second.get();
}

bool SoundManager::Enabled() const {
    if (!soundEffect) return false;
    QVManager* qv = QVManager::instance.get();
    QVDataManager* data = qv ? qv->dataManager.get() : nullptr;
    return !data || data->GetBool(QVDataManager::SOUND, true);
}

void SoundManager::PlayEffect(std::string_view song, float volume, float pitch, std::string_view key, float delta) {
    if (!Enabled()) return;
    const AudioClip* clip = Clip(song);
    if (!clip) {
        log::Error("[SOUNDMANAGER] EFFECT NOT FOUND " + std::string(song));
        return;
    }
    // Every effect in the game plays without a key: its name is the rate key.
    std::string joined;
    if (!key.empty()) joined.append(song).append(key);
    const std::string_view rateKey = key.empty() ? song : std::string_view(joined);
    double now = time().time;
    auto it = _voices.find(rateKey);
    // A refused call leaves nextAllowed alone, so rapid requests cannot postpone the next play.
    // With delta 0.5, a play at 10 s blocks calls before 10.5 s.
    if (it != _voices.end() && now < it->second.nextAllowed) return;
    if (it == _voices.end()) it = _voices.emplace(std::string(rateKey), Voice{}).first;
    Voice& voice = it->second;
    if (!voice.source) voice.source = world().audio().CreateSource();
    voice.nextAllowed = now + delta;
    voice.source->SetVolume(volume);
    voice.source->SetPitch(pitch);
    voice.source->PlayOneShot(*clip);
}

}  // namespace isle
