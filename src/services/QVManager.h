#pragma once
// The services layer's entry object: created before the game's components,
// alive for the whole process. The game reports round starts and ends here
// and reaches the layer's sound, haptics, settings and saved settings.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace isle {

class QVDataManager;
class SoundManager;
class VibrationManager;
class SettingManager;

class QVManager : public Component {
    ISLE_COMPONENT(QVManager)
    inline static Ref<QVManager> instance;

    // The debug log category that turns on the resource loader's own lines
    // (`--log loader`): Awake then sets activeLogs to 1.
    static constexpr const char* kLoaderLogCategory = "loader";

    // Debug log categories of the layer: 1 is resource loading.
    int activeLogs = 0;
    Ref<QVDataManager> dataManager;
    Ref<SoundManager> soundManager;
    Ref<VibrationManager> vibrationManager;
    Ref<SettingManager> settingManager;

    void VisitFields(FieldVisitor& v) override;

    // Registers the layer and reads the loader's log switch, before the
    // loaders beside it (added after it) run theirs.
    void Awake() override;

    bool HasGameStarted() const { return _hasGameStarted; }
    // Ignored while a round is already reported as started.
    void OnGameStarted(int level);
    // Ignored unless a round start was reported and not yet ended.
    void OnGameFinished(bool levelComplete, float score);

private:
    bool _hasGameStarted = false;
};

}  // namespace isle
