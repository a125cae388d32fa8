#include "platform/prefs/PreferenceStore.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstring>
#include <optional>
#include <system_error>

#include "platform/core/FileBytes.h"
#include "platform/core/Log.h"
#include "platform/prefs/AtomicFile.h"

namespace isle {
namespace fs = std::filesystem;
namespace {

constexpr const char* kFileName = "prefs.json";

// Same kind and same bits: -0.0 differs from 0.0 and a NaN equals itself, so
// a save is skipped only when the file would not change.
bool SameValue(const prefs::Value& a, const prefs::Value& b) {
    if (a.index() != b.index()) return false;
    if (const auto* fa = std::get_if<float>(&a)) {
        float fb = std::get<float>(b);
        return std::memcmp(fa, &fb, sizeof(float)) == 0;
    }
    return a == b;
}

// Moves a bad file out of the way without overwriting an earlier backup, so
// that each start does not trip over it again. Returns the backup's path, or
// nullopt with `why` filled in.
std::optional<fs::path> MoveAside(const fs::path& file, std::string& why) {
    constexpr int kMaxBackups = 1000;
    for (int n = 0; n < kMaxBackups; ++n) {
        fs::path backup = file;
        backup += n == 0 ? std::string(".corrupt") : ".corrupt." + std::to_string(n);
        std::error_code ec;
        if (fs::exists(fs::symlink_status(backup, ec))) continue;
        fs::rename(file, backup, ec);
        if (!ec) return backup;
        why = ec.message();
        return std::nullopt;
    }
    why = "no free backup name";
    return std::nullopt;
}

// Reads the whole file; nullopt with `why` when it cannot be read.
std::optional<std::string> ReadWholeFile(const fs::path& file, std::string& why) {
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) {
        why = "it is not a regular file";
        return std::nullopt;
    }
    auto text = ReadFileBytes(file);
    if (!text) why = "it cannot be opened or read";
    return text;
}

// Creating and removing the temp file tells whether saves can work at all, so
// a read-only folder is reported once at start rather than at the first save.
// The probe neither truncates nor follows anything, nor waits on a pipe left
// there: a link planted at the temp path is left for the save to refuse with
// its own message.
std::string ProbeWritable(const fs::path& file) {
    const fs::path probe = AtomicTempPath(file);
    std::error_code ec;
    if (fs::is_symlink(probe, ec)) return {};
    const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd < 0) return "cannot create " + probe.filename().string() + " in it";
    ::close(fd);
    fs::remove(probe, ec);
    return {};
}

}  // namespace

PreferenceStore PreferenceStore::Open(const fs::path& dataDir) {
    PreferenceStore store;
    store.file_ = dataDir / kFileName;
    std::error_code ec;
    fs::create_directories(dataDir, ec);
    if (ec || !fs::is_directory(dataDir)) {
        log::Warn("preferences: cannot create the data folder " + dataDir.string() + " (" +
                  (ec ? ec.message() : std::string("not a folder")) +
                  "); progress is kept in memory only and will not be saved");
        return store;
    }
    store.Load();
    if (std::string why = ProbeWritable(store.file_); !why.empty()) {
        log::Warn("preferences: the data folder " + dataDir.string() + " is not writable (" + why +
                  "); progress is kept in memory only and will not be saved");
        return store;
    }
    store.persistent_ = true;
    return store;
}

void PreferenceStore::Load() {
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(file_, ec))) return;  // first run

    std::string problem;
    prefs::DecodeResult decoded;
    if (auto text = ReadWholeFile(file_, problem)) {
        decoded = prefs::Decode(*text);
        if (decoded.fileError) problem = *decoded.fileError;
    }
    if (problem.empty() && decoded.badEntries == 0) {
        values_ = std::move(decoded.values);
        return;
    }

    // A partly valid file keeps its good entries: a single stray value should
    // not cost the player all progress. The original goes to a backup either
    // way, and the store is marked dirty so that a clean file replaces it.
    std::string backupWhy;
    std::optional<fs::path> backup = MoveAside(file_, backupWhy);
    std::string kept = backup ? "kept it as " + backup->string()
                              : "could not keep a backup (" + backupWhy + ")";
    if (!problem.empty()) {
        log::Error("preferences: cannot use " + file_.string() + ": " + problem + "; " + kept +
                   " and started with empty preferences");
        return;
    }
    log::Error("preferences: " + file_.string() + ": dropped " + std::to_string(decoded.badEntries) +
               " bad entr" + (decoded.badEntries == 1 ? "y" : "ies") + " (first: " + decoded.firstEntryError +
               "); " + kept + " and kept the other values");
    values_ = std::move(decoded.values);
    dirty_ = backup.has_value();
}

bool PreferenceStore::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

void PreferenceStore::DeleteKey(std::string_view key) {
    if (auto it = values_.find(key); it != values_.end()) {
        values_.erase(it);
        dirty_ = true;
    }
}

void PreferenceStore::DeleteAll() {
    if (values_.empty()) return;
    values_.clear();
    dirty_ = true;
}

namespace {
// The kinds with their article, as a log line names them.
template <class T> constexpr const char* kKindName = "";
template <> constexpr const char* kKindName<std::int32_t> = "an int";
template <> constexpr const char* kKindName<float> = "a float";
template <> constexpr const char* kKindName<std::string> = "a string";
}  // namespace

template <class T>
const T* PreferenceStore::Find(std::string_view key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return nullptr;
    if (const auto* v = std::get_if<T>(&it->second)) return v;
    if (reportedKinds_.emplace(key).second) {
        const char* held = std::visit([](const auto& v) { return kKindName<std::decay_t<decltype(v)>>; }, it->second);
        log::Error("preferences: key \"" + std::string(key) + "\" holds " + held + " where " + kKindName<T> +
                   " is read; the default is used");
    }
    return nullptr;
}

std::int32_t PreferenceStore::GetInt(std::string_view key, std::int32_t def) const {
    const auto* v = Find<std::int32_t>(key);
    return v ? *v : def;
}

float PreferenceStore::GetFloat(std::string_view key, float def) const {
    const auto* v = Find<float>(key);
    return v ? *v : def;
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view def) const {
    const auto* v = Find<std::string>(key);
    return v ? *v : std::string(def);
}

void PreferenceStore::SetInt(std::string_view key, std::int32_t value) { Set(key, value); }
void PreferenceStore::SetFloat(std::string_view key, float value) { Set(key, value); }

void PreferenceStore::SetString(std::string_view key, std::string_view value) { Set(key, std::string(value)); }

void PreferenceStore::Set(std::string_view key, prefs::Value value) {
    if (!prefs::IsValidUtf8(key)) {
        log::Error("preferences: refused a key that is not valid UTF-8");
        return;
    }
    if (const auto* s = std::get_if<std::string>(&value); s && !prefs::IsValidUtf8(*s)) {
        log::Error("preferences: refused the string for key \"" + std::string(key) + "\": it is not valid UTF-8");
        return;
    }
    auto it = values_.find(key);
    if (it == values_.end()) {
        values_.emplace(std::string(key), std::move(value));
    } else if (!SameValue(it->second, value)) {
        it->second = std::move(value);
    } else {
        return;
    }
    dirty_ = true;
}

bool PreferenceStore::Save() {
    if (!persistent_) return false;  // the reason was logged when the store was opened
    std::string error = WriteFileAtomically(file_, prefs::Encode(values_));
    if (!error.empty()) {
        if (!failing_)
            log::Warn("preferences: saving " + file_.string() + " failed (" + error +
                      "); the previous save is kept and saving will be retried");
        failing_ = true;
        framesUntilRetry_ = kRetryIntervalFrames;
        return false;
    }
    if (failing_) log::Info("preferences: saving " + file_.string() + " works again");
    failing_ = false;
    dirty_ = false;
    if (afterSave_) afterSave_();
    return true;
}

void PreferenceStore::SaveIfDirty() {
    if (!dirty_ || !persistent_) return;
    if (failing_ && --framesUntilRetry_ > 0) return;
    Save();
}

}  // namespace isle
