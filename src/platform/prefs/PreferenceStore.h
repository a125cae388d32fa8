#pragma once
// The saved progress of the game: a map from UTF-8 string keys to a 32-bit
// int, a 32-bit float or a string, kept in `<dataDir>/prefs.json`.
//
// Setters change memory only; the main loop calls SaveIfDirty() at the end of
// every frame, so a change reaches the disk within one frame and a save costs
// nothing in frames that changed nothing. Saves are atomic (temp file, fsync,
// rename): a crash leaves the previous file or the new one, never a torn one.
// Problems with the file or the folder are logged once and the store carries
// on in memory: losing a save is bad, stopping the game over it is worse.
//
// One store per data folder at a time; two stores on one folder would
// overwrite each other's saves. Not thread-safe.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <string_view>

#include "platform/prefs/PrefsCodec.h"

namespace isle {

class PreferenceStore {
public:
    // In memory only: nothing is read or written, Save() returns false.
    PreferenceStore() = default;

    // Creates `dataDir` if missing and reads its prefs.json if there is one. An
    // unreadable or malformed file is moved aside to prefs.json.corrupt (or
    // .corrupt.1, .2, ... so older backups stay) and the store starts empty.
    // A folder that cannot be created or written gives an in-memory store.
    static PreferenceStore Open(const std::filesystem::path& dataDir);

    // False when changes cannot reach the disk (no folder, or it is not writable).
    bool IsPersistent() const { return persistent_; }
    // The saved file's path; empty for a store made in memory.
    const std::filesystem::path& FilePath() const { return file_; }

    bool HasKey(std::string_view key) const;
    // Every key and value (a recording keeps them as the run began).
    const prefs::ValueMap& values() const { return values_; }
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // A getter of another kind than the key holds returns `def`, and says so
    // in one error line per key (a hand-edited file may have changed the
    // kind). A setter replaces whatever the key held. Keys and strings that are not valid UTF-8
    // are refused with an error line (they could not be saved).
    std::int32_t GetInt(std::string_view key, std::int32_t def = 0) const;
    float GetFloat(std::string_view key, float def = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view def = {}) const;
    void SetInt(std::string_view key, std::int32_t value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);

    // Writes the file now. True on success; on failure the old file stays, the
    // store stays dirty and one warning is logged per run of failures.
    bool Save();
    // Call once at the end of every frame. Saves when something changed since
    // the last successful save; after a failure it retries every
    // kRetryIntervalFrames calls rather than every frame.
    void SaveIfDirty();
    // True when memory differs from the last successful save (setting a key
    // to the value it already holds changes nothing).
    bool IsDirty() const { return dirty_; }

    // Runs after each successful save (the web build flushes its persistent
    // file system there). Replaces any previous hook.
    void SetAfterSaveHook(std::function<void()> hook) { afterSave_ = std::move(hook); }

    static constexpr int kRetryIntervalFrames = 60;

private:
    void Set(std::string_view key, prefs::Value value);
    void Load();
    // The value of `key` when it holds a T; null when absent or of another kind.
    template <class T>
    const T* Find(std::string_view key) const;


    prefs::ValueMap values_;
    std::filesystem::path file_;
    bool persistent_ = false;
    bool dirty_ = false;
    bool failing_ = false;       // the last save failed; its warning was given
    int framesUntilRetry_ = 0;
    std::function<void()> afterSave_;
    mutable std::set<std::string, std::less<>> reportedKinds_;  // keys whose kind mismatch was logged
};

}  // namespace isle
