#include "services/SoundManager.h"

#include "platform/core/Log.h"
#include "services/QVDataManager.h"
#include "services/QVManager.h"

namespace isle {

void SoundManager::Awake() {
    AResourcesManager::Awake();
    _clips = LoadDictionary<AudioClip>(PATH_EFFECTS);
}

bool SoundManager::Enabled() const {
    if (!soundEffect) return false;
    QVManager* qv = QVManager::instance.get();
    QVDataManager* data = qv ? qv->dataManager.get() : nullptr;
    return !data || data->GetBool(QVDataManager::SOUND, true);
}

void SoundManager::PlayEffect(const std::string& song, float volume, float pitch, const std::string& key, float delta) {
    if (!Enabled()) return;
    auto clip = _clips.find(song);
    if (clip == _clips.end()) {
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
    source->PlayOneShot(*clip->second);
}

}  // namespace isle
