#include "services/SoundManager.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "services/EffectSounds.h"
#include "services/QVDataManager.h"
#include "services/QVManager.h"

namespace isle {

void SoundManager::Awake() {
    AResourcesManager::Awake();
    _clips = LoadDictionary<AudioClip>(PATH_EFFECTS);
    for (auto& [name, clip] : _clips) _toUpload.push_back(name);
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
        log::Error("[SOUNDMANAGER] no recipe for the effect " + name);
    }
}

const AudioClip* SoundManager::Clip(const std::string& song) {
    if (auto it = _clips.find(song); it != _clips.end()) return it->second.get();
    auto waiting = std::find(_toMake.begin(), _toMake.end(), song);
    if (waiting == _toMake.end()) return nullptr;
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

void SoundManager::PlayEffect(const std::string& song, float volume, float pitch, const std::string& key, float delta) {
    if (!Enabled()) return;
    const AudioClip* clip = Clip(song);
    if (!clip) {
        log::Error("[SOUNDMANAGER] EFFECT NOT FOUND " + song);
        return;
    }
    std::string rateKey = song + key;
    double now = time().time;
    if (auto it = _nextAllowed.find(rateKey); it != _nextAllowed.end() && now < it->second) return;
    auto& source = _sources[rateKey];
    if (!source) source = world().audio().CreateSource();
    _nextAllowed[rateKey] = now + delta;
    source->SetVolume(volume);
    source->SetPitch(pitch);
    source->PlayOneShot(*clip);
}

}  // namespace isle
